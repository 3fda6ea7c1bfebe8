#include "frame/startup.h"

#include "cards/card_tables.h"
#include "cards/card_units.h"
#include "files.h"
#include "frame.h"
#include "frame/dialog_units.h"
#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "saves/settings.h"
#include "state/game_state.h"
#include "state/settings_values.h"
#include "state/status.h"
#include "state/travel.h"

namespace {

void EmptyInit() {}
void EmptyRoutine() {}
int StartupRoutine() {
  EmptyRoutine();
  return 0;
}

}  // namespace

int ProgramEntry() {
  // A second copy started from this folder would empty the running game's
  // cards and write its own into them: it tells the player, touches nothing
  // and ends.
  if (!ClaimProgramFolder()) {
    MessageBox("游戏已经在运行！", MessageBoxOkOnly | MessageBoxExclamation);
    EndProgram(0);
  }
  // Every "dat\…" and "snd\…" path is relative: whatever folder the game was
  // started from, they name the program's files, and nothing is written there.
  SetCurrentDirectory(RunDirectory());
  EmptyInit();
  RegisterExitRoutine(ExitRoutine);
  StartupRoutine();
  LoadWindow(MainWindow, NoOwner, false);
  RunMessageLoop();
  EndProgram(0);
}

void ExitRoutine() {
  CurrentCity.clear();
  MessageText.clear();
  QuestionText.clear();
  PlayerName.clear();
  DrawnCardName.clear();
}

void OnMainWindowCreated() {
  if (ScreenWidth() < 800) {
    ShowMessage("本程序要求最低分辨率为800*600！");
    EndProgram(0);
  }
  ShapeWindowFromPicture(MainWindow, MapBackground, ColourNumberRed);
  WriteProperty(MainWindow, PropBackgroundPicture, MapBackground);
  RegisterHotKey(WindowHandle(MainWindow), WindowHandle(HotkeyTarget), HotKeyCtrl, KeyCodeF);
  // The file is not created here; a missing one is simply not emptied. Cards
  // of an earlier run that cannot be emptied are kept, and the player is told.
  if (!EmptyOwnedCards()) ShowMessage("卡片无法保存！");
  // Set before the first journey: a game length of 0 would end the game and
  // values below 1 would report a death.
  Health = 100;
  Happiness = 100;
  Fame = 100;
  TotalDays = 30;
  CardOdds = ReadSettingNumber("分值", "卡片几率");
  // MainWindow is not visible yet, so this journey is silent, without a
  // price event and without a card.
  OnCityClick8(5, 5, 0);
  Money = 1000;
  Debt = 1000;
  WarehouseCapacity = 150;
  HouseLevel = 1;
  DebtGrowth = StartDebtGrowth;
  Health = 100;
  Happiness = 100;
  Fame = 100;
  RefreshStatus();
  ShowMoney();
  ShowDebt();
  // Read after the journey, so that it subtracts nothing.
  DailyHealthLoss = DailyLossInRange(ReadSettingNumber("分值", "健康"));
  DailyHappinessLoss = DailyLossInRange(ReadSettingNumber("分值", "快乐"));
  LoadWindow(MenuWindow, NoOwner, true);
}

void OnMainWindowMouseDown(int, int, int) { SendWindowMessage(MainWindow, MessageNonClientButtonDown, HitCaption, 0); }

void OnMinimizeClick() { WriteProperty(MainWindow, PropWindowState, WindowMinimised); }

void OnCloseClick() { EndProgram(0); }

void OnCardHotkey(int, int) { LoadWindow(CardWindow, NoOwner, true); }
void OnCardSpotClick(int, int, int) { LoadWindow(CardWindow, NoOwner, true); }
