/*
 * Repays the debt. With enough cash, the whole debt is paid at once. Otherwise a random answer
 * decides whether the player is beaten and charged 200 wen, lent 800 more, or sent away.
 * CheckBankrupt, used after losses, offers a new game once cash and goods are both gone.
 */
#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "market/town.h"
#include "random.h"
#include "sound.h"
#include "state/game_state.h"
#include "state/new_game.h"
#include "state/status.h"
#include "state/wen.h"

namespace {

void PayInFull() {
  // RepayDebt calls this only when Money >= Debt, so the cash left is never negative.
  Money = SubtractWen(Money, Debt);
  Debt = 0;
  ShowMoney();
  ShowDebt();
  ShowMessage("你还清了猪肉张的债务");
  CheckBankrupt();
  // Also after a new game has started in the play-again question.
  PlayMp3(1, "snd\\h01.mp3");
}

void AskTheLender() {
  SeedRandom();
  // Only 2 and 3 change anything; every other value sends the player away unchanged.
  switch (RandomInt(1, 4)) {
    case 2:
      ShowMessage("就你？还想用这点钱来骗我吗？");
      Money = AddWen(Money, -200);
      ShowMessage("你被打的受了伤，看大夫花去200文。");
      ShowMoney();
      CheckBankrupt();
      break;
    case 3:
      ShowMessage("钱还不够吗？再借给你800文吧！");
      Money = AddWen(Money, 800);
      Debt = AddWen(Debt, 800);
      ShowMessage("猪肉张又借给你800文钱。");
      ShowDebt();
      ShowMoney();
      break;
    default:
      ShowMessage("不着急，等你的钱够了再来吧！");
      break;
  }
}

}  // namespace

void RepayDebt() {
  if (Money >= Debt) {
    PayInFull();
  } else {
    AskTheLender();
  }
}

void CheckBankrupt() {
  // For example, 0 wen and no warehouse rows end the game, but 0 wen with one row of goods does
  // not.
  if (Money < 1 && ListRowCount(StockList) == 0) {
    ShowMessage("什么都没有了，一切都结束了...");
    AskPlayAgain();
  }
}
