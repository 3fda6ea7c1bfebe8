#include "saves/load_game.h"

#include "archive.h"
#include "cards/card_tables.h"
#include "files.h"
#include "frame.h"
#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "frame/table_list.h"
#include "saves/save_tables.h"
#include "saves/saved_state.h"
#include "saves/settings_units.h"
#include "state/game_state.h"
#include "state/goods_table.h"
#include "state/status.h"
#include "store.h"
#include "text.h"

namespace {

// The one record of the state table as the running game would take it, or
// false when the table is not one the game writes or its values are out of
// play's reach.
bool ReadState(const std::string& file, GameState& game) {
  std::vector<Value> values;
  if (OpenDatabaseStrict(file, StateFields(), 1) != 0 && RecordCount() == 1) {
    GotoFirstRecord();
    for (int n = 1; n <= 12; ++n) values.push_back(ReadField(n));
  }
  CloseDatabase();
  game = CurrentGame;
  return FromStateRecord(values, game) && IsReachable(game);
}

// A list of the save holds a row per good at most: market and warehouse
// never list a good twice.
bool IsListTable(const std::string& file, const std::vector<FieldDescription>& fields, int64_t goods) {
  const bool open = OpenDatabaseStrict(file, fields, goods) != 0;
  CloseDatabase();
  return open;
}

// The saved cards as the very bytes that were checked, or no cards when the
// save holds none; false for cards some card routine could not read.
bool ReadSavedCards(const std::string& file, std::string& image) {
  if (!FileExists(file)) {
    image = OwnedCardsTemplate();
    return true;
  }
  image = ReadFileBytes(file);
  const bool readable = OpenDatabaseImageStrict(image, OwnedCardsFields(), CardCities) != 0 && HasOwnedCardsFields();
  CloseDatabase();
  return readable;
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
  const std::string folder = LoadWorkFolder();
  const std::string market = folder + "\\" + MarketMember;
  const std::string stock = folder + "\\" + StockMember;
  const std::string cards = folder + "\\" + CardsMember;
  // Members left by an earlier failed load must not stand in for missing ones.
  if (!folder.empty()) {
    RemoveDirectory(folder);
    CreateDirectory(folder);
  }
  // Every table is checked, and the saved cards put in place whole, before
  // anything else changes, so a refused save leaves the running game whole.
  GameState saved;
  const int64_t goods = GoodsCount();
  std::string savedCards;
  if (folder.empty() ||
      DecompressToFolder(ReadTextProperty(SaveFileDialog, PropFileName), folder, SaveMembers()) != 1 ||
      !ReadState(folder + "\\" + StateMember, saved) || !IsListTable(market, MarketFields(), goods) ||
      !IsListTable(stock, StockFields(), goods) || !ReadSavedCards(cards, savedCards) ||
      WriteTableImage(OwnedCardsPath(), savedCards) == 0) {
    ShowMessage("读取存档失败！");
    CloseDatabase();
    SetCurrentDirectory(RunDirectory());
    return;
  }
  CurrentGame = saved;
  LoadTableIntoList(market, MarketList, 2);
  LoadTableIntoList(stock, StockList, 3);
  SetCurrentDirectory(RunDirectory());
  ShowMoney();
  RefreshStatus();
  ShowDebt();
  RemoveDirectory(folder);
  CloseWindow(SettingsWindow);
}
