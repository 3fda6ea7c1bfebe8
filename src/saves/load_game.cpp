#include "saves/load_game.h"

#include <cfloat>
#include <cmath>

#include "archive.h"
#include "cards/card_tables.h"
#include "files.h"
#include "frame.h"
#include "frame/dialogs.h"
#include "frame/main_units.h"
#include "frame/table_list.h"
#include "saves/save_tables.h"
#include "saves/settings.h"
#include "saves/settings_units.h"
#include "state/game_state.h"
#include "state/status.h"
#include "store.h"
#include "text.h"

namespace {

bool IsNumber(const Value& v) { return v.kind == ValueKind::Whole || v.kind == ValueKind::Float; }

int64_t Whole64(const Value& v) { return v.kind == ValueKind::Float ? TruncateToInt64(v.number) : v.whole; }

// A wider number keeps its low 32 bits.
int32_t Whole32(const Value& v) { return static_cast<int32_t>(static_cast<uint32_t>(Whole64(v))); }

// A 32-bit float comes back bit for bit; anything else becomes the nearest
// float, saturating where a double lies beyond the float range.
float Float32(const Value& v) {
  if (v.kind == ValueKind::Whole) return static_cast<float>(v.whole);
  if (std::isnan(v.number)) return NAN;
  if (v.number > FLT_MAX) return FLT_MAX;
  if (v.number < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v.number);
}

// The one record of the state table, or false when the table does not open
// or a field holds no number.
bool ReadStateRecord(const std::string& file, std::vector<Value>& values) {
  if (OpenDatabase(file) == 0) return false;
  GotoFirstRecord();
  values.clear();
  for (int n = 1; n <= 12; ++n) values.push_back(ReadField(n));
  CloseDatabase();
  for (const Value& v : values) {
    if (!IsNumber(v)) return false;
  }
  return true;
}

// Daily losses the settings window could not have set would make every game
// die on its first day.
bool HasLossesInRange(const std::vector<Value>& values) {
  return IsDailyLossInRange(Whole32(values[8])) && IsDailyLossInRange(Whole32(values[9]));
}

// A save made without a card file holds none; one that holds cards must hold
// a table every card routine can read.
bool CardsReadable(const std::string& file) { return !FileExists(file) || IsOwnedCardsTable(file); }

bool Opens(const std::string& file) {
  const bool open = OpenDatabase(file) != 0;
  CloseDatabase();
  return open;
}

void TakeState(const std::vector<Value>& v) {
  Money = Whole64(v[0]);
  Debt = Whole64(v[1]);
  Day = Whole32(v[2]);
  Health = Whole32(v[3]);
  Happiness = Whole32(v[4]);
  Fame = Whole32(v[5]);
  HouseLevel = Whole32(v[6]);
  WarehouseCapacity = Whole32(v[7]);
  DailyHealthLoss = Whole32(v[8]);
  DailyHappinessLoss = Whole32(v[9]);
  TotalDays = Whole32(v[10]);
  DebtGrowth = Float32(v[11]);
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
  // Every table is checked before anything changes, so a damaged save leaves
  // the running game whole.
  std::vector<Value> state;
  if (folder.empty() || DecompressToFolder(ReadTextProperty(SaveFileDialog, PropFileName), folder) != 1 ||
      !ReadStateRecord(folder + "\\" + StateMember, state) || !HasLossesInRange(state) || !Opens(market) ||
      !Opens(stock) || !CardsReadable(cards)) {
    ShowMessage("读取存档失败！");
    CloseDatabase();
    SetCurrentDirectory(RunDirectory());
    return;
  }
  TakeState(state);
  LoadTableIntoList(market, MarketList, 2);
  LoadTableIntoList(stock, StockList, 3);
  // A save made without a card file leaves the player's cards as they are.
  CopyFile(cards, OwnedCardsPath());
  SetCurrentDirectory(RunDirectory());
  ShowMoney();
  RefreshStatus();
  ShowDebt();
  RemoveDirectory(folder);
  CloseWindow(SettingsWindow);
}
