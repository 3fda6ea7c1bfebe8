/*
 * Ends a game and fills ResultWindow. A debt that equals or exceeds the money ends in seizure,
 * with an offer of a new game. Otherwise QualifiesForRichList decides whether InputWindow is shown
 * for PlayerName and the entry written. In either branch the final net money, health, happiness
 * and fame are then shown.
 */
#include "richlist/settlement.h"

#include "frame.h"
#include "frame/dialog_units.h"
#include "frame/dialogs.h"
#include "richlist/rich_list_table.h"
#include "richlist/rich_list_units.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "state/wen.h"
#include "store.h"
#include "text.h"

namespace {

// Either starts a new game or ends the program with code 0, so nothing after this runs.
void SeizeEverything() {
  ShowMessage("猪肉张逼上门来，掠去了你所有财产！");
  CloseWindow(ResultWindow);
  if (AskConfirm("再来一次吗？") != 0) {
    StartNewGame();
    return;
  }
  EndProgram(0);
}

}  // namespace

int32_t QualifiesForRichList() {
  OpenDatabase(RichListPath());
  int64_t records = RecordCount();
  bool passes = Health > 60 && Happiness > 60 && Fame > 80;
  // With fewer than ten records, the three thresholds alone decide.
  if (records >= 10) {
    // Moves to the record holding the smallest field 3, money, which is the poorest kept finisher.
    GotoMinimumRecord(3);
    double poorest = ReadFieldDouble(3);
    double net = static_cast<double>(Money) - static_cast<double>(Debt);
    // Ties do not enter. For example, a net of 5000 against a poorest of 5000 gives 0, which is
    // not above the tolerance.
    passes = passes && net - poorest > CompareTolerance;
  }
  CloseDatabase();
  return passes ? 1 : 0;
}

void SettleGame() {
  // Compared as whole numbers: the same as net money below 1, without the
  // rounding a double brings to very large sums.
  if (Money <= Debt) {
    SeizeEverything();
    return;
  }
  if (QualifiesForRichList() == 1) {
    LoadWindow(InputWindow, NoOwner, true);
    // The entry keeps money minus debt. The house level is written as Chinese numerals with "级",
    // giving, for example, "二级".
    const bool entered = EnterRichList({PlayerName, SubtractWen(Money, Debt), Health, Happiness, Fame,
                                        NumberToChineseNumerals(static_cast<double>(HouseLevel), true) + "级"});
    // The welcome only when the entry is really kept (a read-only folder is not).
    WriteProperty(VerdictLabel, PropCaption, entered ? "欢迎加入富人榜！" : "富人榜无法写入！");
  } else {
    WriteProperty(VerdictLabel, PropCaption, "你没有加入富人榜！");
  }
  WriteProperty(FinalMoneyLabel, PropCaption, "金钱：" + ToText(SubtractWen(Money, Debt)));
  WriteProperty(FinalHealthLabel, PropCaption, "健康：" + ToText(Health));
  WriteProperty(FinalHappinessLabel, PropCaption, "快乐：" + ToText(Happiness));
  WriteProperty(FinalFameLabel, PropCaption, "名声：" + ToText(Fame));
}

void OnResultRichListClick() { LoadWindow(RichListWindow, NoOwner, false); }

void OnResultCloseClick() {
  CloseWindow(ResultWindow);
  AskPlayAgain();
}
