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

namespace {

// Every table is checked, and the saved cards put in place whole, before
// anything else changes, so a refused save leaves the running game whole.
// The save is unpacked in the load's own work folder, gone when this returns.
bool PutSaveInPlace(const std::string& archive) {
  const WorkFolder work(LoadWorkPrefix);
  SaveContents saved;
  if (!ReadSave(archive, work.Path(), saved) || WriteTableImage(OwnedCardsPath(), saved.cards) == 0) return false;
  CurrentGame = saved.state;
  LoadTableIntoList(work.Path() + "\\" + MarketMember, MarketList, 2);
  LoadTableIntoList(work.Path() + "\\" + StockMember, StockList, 3);
  return true;
}

}  // namespace

void LoadGame() {
  constexpr int Question = MessageBoxYesNo | MessageBoxQuestion | MessageBoxSecondDefault;
  if (Day > 1 && MessageBox("你确定要放弃当前的游戏吗？", Question) != MessageBoxYes) return;
  WriteProperty(SaveFileDialog, PropDialogKind, DialogOpen);
  WriteProperty(SaveFileDialog, PropInitialFolder, SaveFolder());
  if (ShowFileDialog(SaveFileDialog) == 0) {
    SetCurrentDirectory(RunDirectory());
    return;
  }
  if (!PutSaveInPlace(ReadTextProperty(SaveFileDialog, PropFileName))) {
    ShowMessage("读取存档失败！");
    CloseDatabase();
    SetCurrentDirectory(RunDirectory());
    return;
  }
  SetCurrentDirectory(RunDirectory());
  ShowMoney();
  RefreshStatus();
  ShowDebt();
  CloseWindow(SettingsWindow);
}
