#include "saves/load_game.h"

#include "cards/card_tables.h"
#include "files.h"
#include "frame.h"
#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "frame/table_list.h"
#include "saves/read_save.h"
#include "saves/save_tables.h"
#include "saves/settings_units.h"
#include "state/game_state.h"
#include "state/status.h"
#include "store.h"

void LoadGame() {
  constexpr int Question = MessageBoxYesNo | MessageBoxQuestion | MessageBoxSecondDefault;
  if (Day > 1 && MessageBox("你确定要放弃当前的游戏吗？", Question) != MessageBoxYes) return;
  WriteProperty(SaveFileDialog, PropDialogKind, DialogOpen);
  WriteProperty(SaveFileDialog, PropInitialFolder, SaveFolder());
  if (ShowFileDialog(SaveFileDialog) == 0) {
    SetCurrentDirectory(RunDirectory());
    return;
  }
  // Every table is checked, and the saved cards put in place whole, before
  // anything else changes, so a refused save leaves the running game whole.
  SaveContents saved;
  if (!ReadSave(ReadTextProperty(SaveFileDialog, PropFileName), saved) ||
      WriteTableImage(OwnedCardsPath(), saved.cards) == 0) {
    RemoveDirectory(LoadWorkFolder());
    ShowMessage("读取存档失败！");
    CloseDatabase();
    SetCurrentDirectory(RunDirectory());
    return;
  }
  const std::string folder = LoadWorkFolder();
  CurrentGame = saved.state;
  LoadTableIntoList(folder + "\\" + MarketMember, MarketList, 2);
  LoadTableIntoList(folder + "\\" + StockMember, StockList, 3);
  SetCurrentDirectory(RunDirectory());
  ShowMoney();
  RefreshStatus();
  ShowDebt();
  RemoveDirectory(folder);
  CloseWindow(SettingsWindow);
}
