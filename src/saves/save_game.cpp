#include "saves/save_game.h"

#include "archive.h"
#include "cards/card_tables.h"
#include "files.h"
#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "saves/read_save.h"
#include "saves/save_tables.h"
#include "saves/settings_units.h"
#include "state/game_state.h"
#include "store.h"
#include "text.h"

namespace {

// One record per row. A row that cannot be added (a full disk) fails the
// table: the save would otherwise load as a game short of those goods.
bool WriteRows(const std::string& file, Unit list, int columns) {
  if (OpenDatabase(file) == 0) return false;
  const int rows = ListRowCount(list);
  bool added = true;
  for (int r = 0; added && r < rows; ++r) {
    std::vector<Value> values{ListGetCellText(list, r, 0)};
    for (int c = 1; c < columns; ++c) values.emplace_back(ToNumber(ListGetCellText(list, r, c)));
    added = AddRecord(values) != 0;
  }
  CloseDatabase();
  return added;
}

bool WriteState(const std::string& file) {
  if (OpenDatabase(file) == 0) return false;
  const int added = AddRecord({static_cast<long long>(Money), static_cast<long long>(Debt), Day, Health,
                               Happiness, Fame, HouseLevel, WarehouseCapacity, DailyHealthLoss,
                               DailyHappinessLoss, TotalDays, DebtGrowth});
  CloseDatabase();
  return added != 0;
}

// Builds the archive's members in the empty folder; false at the first
// table that cannot be made.
bool WriteMembers(const std::string& folder) {
  const std::string state = folder + "\\" + StateMember;
  const std::string market = folder + "\\" + MarketMember;
  const std::string stock = folder + "\\" + StockMember;
  if (CreateDatabase(state, StateFields()) == 0) return false;
  if (CreateDatabase(market, MarketFields()) == 0) return false;
  if (CreateDatabase(stock, StockFields()) == 0) return false;
  if (!WriteRows(market, MarketList, 2)) return false;
  if (!WriteRows(stock, StockList, 3)) return false;
  if (!WriteState(state)) return false;
  // The save holds the cards the game has, as records: whatever else the
  // card file's bytes carry stays out of it.
  std::string cards;
  return ReadOwnedCardsImage(cards) && WriteFileBytes(folder + "\\" + CardsMember, cards);
}

// The archive made, read back as its load would read it, and only then put
// in the player's place: a save reported as made always loads, and a refused
// one leaves the player's earlier file as it was. All of it happens in the
// save's own work folder, gone when this returns.
bool MakeSave(const std::string& target) {
  const WorkFolder work(SaveWorkPrefix);
  if (work.Path().empty()) return false;
  const std::string members = work.Path() + "\\members";
  const std::string draft = work.Path() + "\\draft.sav";
  const std::string check = work.Path() + "\\check";
  SaveContents read;
  return CreateDirectory(members) && WriteMembers(members) && CompressToFile(members, draft) == 1 &&
         CreateDirectory(check) && ReadSave(draft, check, read) && CopyFile(draft, target);
}

}  // namespace

void SaveGame() {
  WriteProperty(SaveFileDialog, PropDialogKind, DialogSave);
  WriteProperty(SaveFileDialog, PropInitialFolder, SaveFolder());
  if (ShowFileDialog(SaveFileDialog) == 0) {
    CloseDatabase();
    SetCurrentDirectory(RunDirectory());
    return;
  }
  if (MakeSave(ReadTextProperty(SaveFileDialog, PropFileName))) {
    ShowMessage("保存游戏成功！");
  } else {
    ShowMessage("保存游戏失败！");
    CloseDatabase();
  }
  SetCurrentDirectory(RunDirectory());
}
