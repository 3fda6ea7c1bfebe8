#include "saves/read_save.h"

#include <vector>

#include "archive.h"
#include "cards/card_tables.h"
#include "files.h"
#include "saves/save_tables.h"
#include "saves/saved_state.h"
#include "state/goods_table.h"
#include "store.h"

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

// The saved cards as the game's own writing of their records, never the
// member's bytes: whatever else those hold stays in the archive. No cards
// when the save holds none.
bool ReadSavedCards(const std::string& file, std::string& image) {
  if (!FileExists(file)) {
    image = OwnedCardsTemplate();
    return true;
  }
  image.clear();
  if (OpenDatabaseStrict(file, OwnedCardsFields(), CardCities) != 0 && HoldsOwnedCards())
    image = RecordsImage(OwnedCardsFields());
  CloseDatabase();
  return !image.empty();
}

}  // namespace

bool ReadSave(const std::string& archive, const std::string& folder, SaveContents& save) {
  if (folder.empty()) return false;
  const int64_t goods = GoodsCount();
  return DecompressToFolder(archive, folder, SaveMembers()) == 1 &&
         ReadState(folder + "\\" + StateMember, save.state) &&
         IsListTable(folder + "\\" + MarketMember, MarketFields(), goods) &&
         IsListTable(folder + "\\" + StockMember, StockFields(), goods) &&
         ReadSavedCards(folder + "\\" + CardsMember, save.cards);
}
