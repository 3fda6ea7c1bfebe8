// The shipped tables, as built from their sources, opened through the store
// with the field kinds the game reads; and the shipped settings.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <set>
#include <string>

#include "ini.h"
#include "media.h"
#include "store.h"
#include "text.h"

namespace {

// The folder comes from the build as BREVAST_TABLE_DIR.
const std::string kTables = BREVAST_TABLE_DIR;

// Opens in the constructor and closes in the destructor, so a failed ASSERT that returns early
// still closes the table. OpenDatabase returning nonzero counts as opened.
struct OpenTable {
  explicit OpenTable(const std::string& file) { opened = OpenDatabase(kTables + "/" + file) != 0; }
  ~OpenTable() { CloseDatabase(); }
  bool opened;
};

TEST(GoodsTable, TradableGoodsWithEventsAndAFewDisreputable) {
  OpenTable t("md.edb");
  ASSERT_TRUE(t.opened);
  // The day step removes three of market rows 0..10; more goods keep it full.
  ASSERT_GE(RecordCount(), 13);
  std::set<std::string> names;
  int disreputable = 0;
  // Records are numbered from 1, as are fields.
  for (int64_t r = 1; r <= RecordCount(); ++r) {
    ASSERT_TRUE(GotoRecord(r));
    std::string name = ReadFieldText(1);
    SCOPED_TRACE(name);
    EXPECT_FALSE(name.empty());
    // The limit is on bytes after TextToBytes converts the name, not on characters.
    EXPECT_LE(TextToBytes(name).size(), 20u) << "fits the saves' 100-byte name field with room";
    EXPECT_TRUE(names.insert(name).second) << "sales find goods by name";
    int32_t low = ReadFieldInt32(2), high = ReadFieldInt32(3);
    EXPECT_GE(low, 1);
    // A good bought at 10 must sell for at least 20.
    EXPECT_GE(high, low * 2) << "a spread worth a journey";
    EXPECT_FALSE(ReadFieldText(4).empty());
    EXPECT_FALSE(ReadFieldText(6).empty());
    EXPECT_GE(ReadFieldDouble(5), 2.0);
    EXPECT_GE(ReadFieldDouble(7), 2.0);
    // Field 8 flags a disreputable good, and fields 9 and 10 give its range, which must be
    // ordered, start at 1 and stay below 20.
    if (ReadFieldYesNo(8)) {
      ++disreputable;
      int32_t least = ReadFieldInt32(9), most = ReadFieldInt32(10);
      EXPECT_GE(least, 1);
      EXPECT_GE(most, least);
      EXPECT_LT(most, 20) << "one sale must not ruin a reputation";
    }
  }
  // Two or three such goods are required.
  EXPECT_GE(disreputable, 2);
  EXPECT_LE(disreputable, 3);
}

TEST(CardTable, TenCardsOneForEachKind) {
  OpenTable t("Card.edb");
  ASSERT_TRUE(t.opened);
  ASSERT_EQ(RecordCount(), 10);
  const std::set<std::string> kinds = {"健康卡", "降息卡", "快乐卡", "名声卡", "增值卡",
                                       "清仓卡", "升级卡", "时光卡", "天使卡", "停留卡"};
  std::set<std::string> seen;
  for (int64_t r = 1; r <= 10; ++r) {
    ASSERT_TRUE(GotoRecord(r));
    std::string name = ReadFieldText(2);
    SCOPED_TRACE(name);
    EXPECT_LE(TextToBytes(name).size(), 18u);
    // Field 2 holds the name without the final character, so it is appended before the lookup in
    // kinds.
    EXPECT_TRUE(kinds.count(name + "卡")) << "a card whose effect the game knows";
    seen.insert(name);
    EXPECT_FALSE(ReadFieldText(3).empty());
    // Field 1 holds the picture's encoded bytes, which Qt must decode within the card box.
    std::string picture = ReadFieldBytes(1);
    QImage img = QImage::fromData(QByteArray(picture.data(), picture.size()));
    ASSERT_FALSE(img.isNull());
    EXPECT_LE(img.width(), 146);
    EXPECT_LE(img.height(), 230);
  }
  EXPECT_EQ(seen.size(), 10u);
}

TEST(RichListTable, ShippedEntriesAreSortedAndQualify) {
  OpenTable t("top.edb");
  ASSERT_TRUE(t.opened);
  ASSERT_LE(RecordCount(), 10);
  // Starting at INT64_MAX lets the first record pass the order check.
  int64_t previous = INT64_MAX;
  for (int64_t r = 1; r <= RecordCount(); ++r) {
    ASSERT_TRUE(GotoRecord(r));
    EXPECT_EQ(ReadField(1).kind, ValueKind::Empty) << "the place is shown, not stored";
    EXPECT_FALSE(ReadFieldText(2).empty());
    int64_t money = ReadFieldInt64(3);
    EXPECT_GE(money, 1);
    EXPECT_LE(money, previous) << "richest first";
    previous = money;
    EXPECT_GT(ReadFieldInt32(4), 60);
    EXPECT_GT(ReadFieldInt32(5), 60);
    EXPECT_GT(ReadFieldInt32(6), 80);
    std::string house = ReadFieldText(7);
    // Field 7 must end with the same suffix character.
    EXPECT_EQ(house.substr(house.size() - std::string("级").size()), "级");
  }
  // Settlement sorts by the field named "金钱".
  std::string sorted = testing::TempDir() + "/top_sorted.edb";
  // Sorting must succeed on the field's own name. The output goes to a temp file so the shipped
  // table stays unchanged.
  EXPECT_NE(SortDatabaseToFile(sorted, "金钱", false), 0);
}

TEST(Settings, ShippedInGbkWithValuesInsideTheBoxes) {
  const std::string file = BREVAST_DATA_DIR "/install.ini";
  std::string raw = ReadWholeFile(file);
  // The raw file is searched for the section names converted by TextToBytes, so a file saved in
  // another encoding fails here.
  EXPECT_NE(raw.find(TextToBytes("[分值]")), std::string::npos) << "section names in GBK";
  EXPECT_NE(raw.find(TextToBytes("[随机数]")), std::string::npos);
  struct {
    const char *section, *key;
    int least, most;
  } keys[] = {{"分值", "健康", 1, 20}, {"分值", "快乐", 1, 20}, {"分值", "卡片几率", 1, 50}, {"随机数", "几率", 1, 3}};
  for (const auto& k : keys) {
    // An empty value means the key is missing. Otherwise std::stoi reads the leading number, which
    // must lie in the given range.
    std::string value = ReadIniValue(file, k.section, k.key);
    ASSERT_FALSE(value.empty()) << k.key;
    int n = std::stoi(value);
    EXPECT_GE(n, k.least) << k.key;
    EXPECT_LE(n, k.most) << k.key;
  }
}

}  // namespace
