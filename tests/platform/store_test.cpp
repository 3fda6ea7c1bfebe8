/*
 * Exercises a store that keeps one current table. Tests create tables with CreateDatabase and make
 * one current with OpenDatabase, OpenDatabaseCopy or OpenDatabaseStrict. They then move, read,
 * write, sort and close through free functions that act on that table. SetUp installs a run-time
 * error reporter that throws, so a raised error reaches the test as a RuntimeErrorRaised, and
 * TearDown closes the table and drops the reporter. Several tests open the table file directly
 * with SQLite to plant damage, triggers, journals or WAL logs, then check that the store refuses
 * the file or leaves it and the files beside it as they were.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <optional>

#include "files.h"
#include "runtime_error.h"
#include "sqlite_side_files.h"
#include "store.h"
#include "temp_folder.h"
#include "text.h"

namespace {

// What the installed reporter throws: the code and file it was handed, so a raised error unwinds
// out of the store call into the test.
struct RuntimeErrorRaised {
  int code;
  std::string file;
};

class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store call that raised the error never returns normally. RaisedCode is the one place
    // that catches the throw; elsewhere an unexpected error fails the test.
    SetRuntimeErrorReporter([](int code, const std::string& file) { throw RuntimeErrorRaised{code, file}; });
  }
  void TearDown() override {
    // TearDown runs before the TempFolder member is destroyed and its folder removed. Closing here
    // leaves no table current for the next test, even when a test stopped early at a failed
    // ASSERT.
    CloseDatabase();
    SetRuntimeErrorReporter(nullptr);
  }

  // A table shaped like the rich list: place, name, money, health.
  std::string MakeRichList(const std::string& name = "top.edb") {
    std::string file = folder / name;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void. The path is returned even when creation failed, and the caller's next OpenDatabase
    // then fails. With this field order, name is field 2 and money is field 3.
    EXPECT_NE(CreateDatabase(file, {{"名次", FieldText, 20},
                                     {"名称", FieldText, 20},
                                     {"金钱", FieldLong, 20},
                                     {"健康", FieldInt, 20}}),
              0);
    return file;
  }

  // Returns the code the reporter received while read ran, or 0 if nothing was raised. It also
  // checks that the error names folder / "t.edb", so it only fits tests whose current table is
  // that file.
  int RaisedCode(void (*read)()) {
    try {
      read();
    } catch (const RuntimeErrorRaised& e) {
      EXPECT_EQ(e.file, folder / "t.edb");
      return e.code;
    }
    return 0;
  }

  TempFolder folder;
};

TEST_F(Store, NumberFieldKeepsWholeAndFloatValuesBitForBit) {
  std::string file = folder / "vdrn.edb";
  std::vector<FieldDescription> fields;
  for (int i = 1; i <= 4; ++i) fields.push_back({"字段" + ToText(i), FieldNumber, 20});
  ASSERT_NE(CreateDatabase(file, fields), 0);
  ASSERT_NE(OpenDatabase(file), 0);
  // 2^53 + 1 = 9007199254740993 lies between the doubles 2^53 and 2^53 + 2. Reading it back
  // exactly, with kind Whole, shows the number field never stored it as a double.
  const int64_t big = (int64_t{1} << 53) + 1;  // not representable as a double
  // Adding 0LL gives INT64_MIN the type long long, so it is passed the same way as the first, cast
  // value.
  ASSERT_NE(AddRecord({Value(static_cast<long long>(big)), Value(-7), Value(1.2f), Value(INT64_MIN + 0LL)}), 0);
  CloseDatabase();

  ASSERT_NE(OpenDatabase(file), 0);
  ASSERT_EQ(RecordCount(), 1);
  EXPECT_EQ(ReadField(1).kind, ValueKind::Whole);
  EXPECT_EQ(ReadFieldInt64(1), big);
  EXPECT_EQ(ReadFieldInt32(2), -7);
  EXPECT_EQ(ReadField(3).kind, ValueKind::Float);
  // Narrowing the stored value back to float and comparing bytes checks that it is exactly 1.2f.
  // The next check shows the stored double is 1.2f widened, not the decimal 1.2.
  float back = static_cast<float>(ReadFieldDouble(3));
  float expected = 1.2f;
  EXPECT_EQ(std::memcmp(&back, &expected, sizeof back), 0);
  EXPECT_EQ(ReadFieldDouble(3), static_cast<double>(1.2f));
  EXPECT_EQ(ReadFieldInt64(4), INT64_MIN);
}

TEST_F(Store, ValuesAreConvertedToTheirFieldTypes) {
  std::string file = folder / "t.edb";
  ASSERT_NE(CreateDatabase(file, {{"mc", FieldText, 4},
                                   {"jg", FieldInt, 20},
                                   {"b", FieldByte, 20},
                                   {"f", FieldFloat, 20},
                                   {"y", FieldYesNo, 20},
                                   {"p", FieldBytes, 20},
                                   {"s", FieldShort, 20}}),
            0);
  ASSERT_NE(OpenDatabase(file), 0);
  // Built with an explicit length so the NUL and the 0xff byte are kept; a C string would end at
  // the NUL.
  const std::string picture("GIF\0\x01\xff", 6);
  // Each row holds one record's input for fields 1 to 7 and what fields 1 to 5 and 7 should read
  // back. Row one: text longer than its size stays whole, 12.9 becomes 12, 300 in a byte field
  // reads 255, 1e300 in a float field reads the largest float, and 40000 in a short reads 32767.
  // Row two clamps the other way, to 0 and -32768. Row three: 1e12 becomes INT32_MAX and 2.5
  // counts as yes. Row four puts text into number fields and a number into the text field; each is
  // converted to its field's type.
  struct Row {
    std::vector<Value> in;
    const char* text;
    int32_t price;
    int64_t byte;
    double single;
    bool yes;
    int64_t shortValue;
  } rows[] = {
      // A text longer than its size is kept whole; a fraction is truncated.
      {{"桐溪城的大米", 12.9, 300, 1e300, 1, Value::Bytes(picture), 40000}, "桐溪城的大米", 12, 255, 3.4028234663852886e38, true, 32767},
      {{"x", -12.9, -5, 0.1, 0, Value::Bytes(""), -40000}, "x", -12, 0, static_cast<double>(0.1f), false, -32768},
      {{"y", 1e12, 7.5, -1e300, 2.5, Value(""), 3}, "y", INT32_MAX, 7, -3.4028234663852886e38, true, 3},
      {{12, "42", "9", "1.5", "真", 5, "7"}, "12", 42, 9, 1.5, true, 7},
  };
  for (const Row& r : rows) ASSERT_NE(AddRecord(r.in), 0);
  // Closing and reopening makes the checks below read what was written to the file.
  CloseDatabase();
  ASSERT_NE(OpenDatabase(file), 0);
  for (int64_t i = 0; i < 4; ++i) {
    const Row& r = rows[i];
    // Records count from 1, so row i is record i + 1.
    ASSERT_NE(GotoRecord(i + 1), 0);
    EXPECT_EQ(ReadFieldText(1), r.text) << i;
    EXPECT_EQ(ReadFieldInt32(2), r.price) << i;
    EXPECT_EQ(ReadFieldInt64(3), r.byte) << i;
    EXPECT_EQ(ReadFieldDouble(4), r.single) << i;
    EXPECT_EQ(ReadFieldYesNo(5), r.yes) << i;
    EXPECT_EQ(ReadFieldInt64(7), r.shortValue) << i;
  }
  // Only record 1's bytes field is read back. The kind checks show the bytes and yes/no fields
  // keep their own kinds rather than becoming text or numbers.
  GotoRecord(1);
  EXPECT_EQ(ReadFieldBytes(6), picture);
  EXPECT_EQ(ReadField(6).kind, ValueKind::Bytes);
  EXPECT_EQ(ReadField(5).kind, ValueKind::YesNo);
}

TEST_F(Store, WithNoCurrentTableEveryOperationDoesNothing) {
  std::string file = MakeRichList();
  // A failed open also leaves no table current.
  ASSERT_NE(OpenDatabase(file), 0);
  // The failed open drops the table the first open made current. From here every call returns 0,
  // empty or false, and no write happens.
  EXPECT_EQ(OpenDatabase(folder / "missing.edb"), 0);
  EXPECT_EQ(RecordCount(), 0);
  EXPECT_EQ(GotoRecord(1), 0);
  GotoFirstRecord();
  GotoLastRecord();
  NextRecord();
  EXPECT_EQ(ReadField(1).kind, ValueKind::Empty);
  EXPECT_EQ(ReadFieldInt32(3), 0);
  EXPECT_EQ(ReadFieldInt64(3), 0);
  EXPECT_EQ(ReadFieldDouble(3), 0);
  EXPECT_EQ(ReadFieldText(2), "");
  EXPECT_EQ(ReadFieldBytes(2), "");
  EXPECT_FALSE(ReadFieldYesNo(2));
  EXPECT_EQ(FindRecord("a"), 0);
  EXPECT_EQ(GotoMinimumRecord(3), 0);
  EXPECT_EQ(AddRecord({Value(), "a", 1, 1}), 0);
  EXPECT_EQ(ModifyRecord({Value("b")}), 0);
  EXPECT_EQ(DeleteRecord(), 0);
  EXPECT_EQ(PurgeDeleted(), 0);
  EXPECT_EQ(ClearDatabase(), 0);
  // Fails, and the check below confirms no sorted file was created either.
  EXPECT_EQ(SortDatabaseToFile(folder / "s.edb", "金钱", false), 0);
  FlushDatabases();
  CloseDatabase();
  EXPECT_FALSE(FileExists(folder / "s.edb"));
  // Reopening the real table shows the earlier AddRecord wrote nothing.
  ASSERT_NE(OpenDatabase(file), 0);
  EXPECT_EQ(RecordCount(), 0);
}

TEST_F(Store, RecordsCountFromOneInFileOrder) {
  std::string file = MakeRichList();
  ASSERT_NE(OpenDatabase(file), 0);
  // Money 30, 10 and 20 are added in that order, so record 2 holds 10: positions follow insertion,
  // not value.
  for (long long money : {30, 10, 20}) ASSERT_NE(AddRecord({Value(), "p" + ToText(money), money, 100}), 0);
  EXPECT_EQ(RecordCount(), 3);
  // Positions outside 1 to 3 fail.
  EXPECT_EQ(GotoRecord(0), 0);
  EXPECT_EQ(GotoRecord(4), 0);
  ASSERT_NE(GotoRecord(2), 0);
  EXPECT_EQ(ReadFieldInt64(3), 10);
  GotoFirstRecord();
  EXPECT_EQ(ReadFieldText(2), "p30");
  NextRecord();
  NextRecord();
  EXPECT_EQ(ReadFieldText(2), "p20");
  // This third step moves past the last record, where reads give Empty. The extra step below is
  // harmless, and GotoLastRecord brings the position back.
  NextRecord();
  EXPECT_EQ(ReadField(2).kind, ValueKind::Empty);  // past the last record
  NextRecord();
  GotoLastRecord();
  EXPECT_EQ(ReadFieldText(2), "p20");
  // Field 1 was left out: it stays empty, and fields past the values too.
  EXPECT_EQ(ReadField(1).kind, ValueKind::Empty);
  // Two of four values are given, so fields 3 and 4 of this record stay empty.
  ASSERT_NE(AddRecord({Value(), "short"}), 0);
  GotoLastRecord();
  EXPECT_EQ(ReadField(3).kind, ValueKind::Empty);
  // Field numbers outside 1 to 4 read as Empty.
  EXPECT_EQ(ReadField(0).kind, ValueKind::Empty);
  EXPECT_EQ(ReadField(9).kind, ValueKind::Empty);
}

TEST_F(Store, ModifyChangesOnlyTheGivenValues) {
  std::string file = MakeRichList();
  ASSERT_NE(OpenDatabase(file), 0);
  ASSERT_NE(AddRecord({Value(), "健康卡", 1, 3}), 0);
  ASSERT_NE(GotoRecord(1), 0);
  // std::nullopt leaves a field as it is, so only field 3 is written, with 2. Fields 2 and 4 keep
  // 健康卡 and 3.
  ASSERT_NE(ModifyRecord({std::nullopt, std::nullopt, Value(2)}), 0);
  CloseDatabase();
  // The reads right after the open show that an open makes record 1 current.
  ASSERT_NE(OpenDatabase(file), 0);
  EXPECT_EQ(ReadFieldText(2), "健康卡");
  EXPECT_EQ(ReadFieldInt32(3), 2);
  EXPECT_EQ(ReadFieldInt32(4), 3);
}

TEST_F(Store, DeleteMarksAndPurgeRemovesSoLaterRecordsMoveUp) {
  std::string file = MakeRichList();
  ASSERT_NE(OpenDatabase(file), 0);
  for (const char* name : {"a", "b", "c", "d"}) ASSERT_NE(AddRecord({Value(), name, 1, 1}), 0);
  // Marks b (record 2) and d (record 4).
  ASSERT_NE(GotoRecord(2), 0);
  ASSERT_NE(DeleteRecord(), 0);
  ASSERT_NE(GotoRecord(4), 0);
  ASSERT_NE(DeleteRecord(), 0);
  EXPECT_EQ(RecordCount(), 4);  // marked, not yet gone
  // The marked record b is current when the purge runs.
  ASSERT_NE(GotoRecord(2), 0);
  // Only a and c remain. The position stays at 2, which now holds c.
  ASSERT_NE(PurgeDeleted(), 0);
  EXPECT_EQ(RecordCount(), 2);
  EXPECT_EQ(ReadFieldText(2), "c");  // the next kept record took the place
  CloseDatabase();
  ASSERT_NE(OpenDatabase(file), 0);
  ASSERT_EQ(RecordCount(), 2);
  EXPECT_EQ(ReadFieldText(2), "a");
  GotoRecord(2);
  EXPECT_EQ(ReadFieldText(2), "c");
}

TEST_F(Store, ClearKeepsTheFields) {
  std::string file = MakeRichList();
  ASSERT_NE(OpenDatabase(file), 0);
  ASSERT_NE(AddRecord({Value(), "a", 5, 1}), 0);
  ASSERT_NE(ClearDatabase(), 0);
  EXPECT_EQ(RecordCount(), 0);
  CloseDatabase();
  ASSERT_NE(OpenDatabase(file), 0);
  EXPECT_EQ(RecordCount(), 0);
  ASSERT_NE(AddRecord({Value(), "b", 6, 1}), 0);
  // Sorting by 金钱 only succeeds while that field name exists, so clearing kept the field
  // descriptions.
  EXPECT_EQ(SortDatabaseToFile(folder / "s.edb", "金钱", false), 1);  // field names kept
}

TEST_F(Store, FindRecordTakesTheFirstMatchInFileOrder) {
  std::string file = folder / "md.edb";
  ASSERT_NE(CreateDatabase(file, {{"name", FieldText, 20}, {"low", FieldInt, 20}}), 0);
  ASSERT_NE(OpenDatabase(file), 0);
  // 米 appears twice, with second values 1 and 3; the search lands on the first.
  for (auto [name, low] : {std::pair{"米", 1}, {"盐", 2}, {"米", 3}}) ASSERT_NE(AddRecord({name, low}), 0);
  ASSERT_NE(FindRecord("米"), 0);
  EXPECT_EQ(ReadFieldInt32(2), 1);
  ASSERT_NE(FindRecord("盐"), 0);
  EXPECT_EQ(FindRecord("茶"), 0);
  // Still on 盐's record, where the successful search before left it.
  EXPECT_EQ(ReadFieldInt32(2), 2);  // a failed search moves nothing
  // The trailing space makes no match: there is no trimming or loose comparison.
  EXPECT_EQ(FindRecord("米 "), 0);  // byte for byte
}

TEST_F(Store, MinimumAndSortOrderByValue) {
  std::string file = MakeRichList();
  ASSERT_NE(OpenDatabase(file), 0);
  // Values beyond 2^53 differ by one only; equal keys keep file order.
  const long long big = (1LL << 53) + 1;
  // As doubles, big (2^53 + 1) and big - 1 (2^53) would round to the same value and tie, and ties
  // keep file order, b before d. So only the ascending result ending "db" proves exact
  // whole-number comparison.
  for (auto [name, money] : {std::pair{"a", 500LL}, {"b", big}, {"c", -3LL}, {"d", big - 1}, {"e", 500LL}, {"f", -3LL}})
    ASSERT_NE(AddRecord({Value(), name, money, 1}), 0);
  // The minimum of field 3 is -3, held by c and f; c comes first in file order.
  ASSERT_NE(GotoMinimumRecord(3), 0);
  EXPECT_EQ(ReadFieldText(2), "c");

  std::string sorted = folder / "mosk27.tmp";
  // false sorts largest first: b, d, then a and e at 500, then c and f at -3. Equal keys stay in
  // file order.
  ASSERT_EQ(SortDatabaseToFile(sorted, "金钱", false), 1);
  // A field name the table lacks makes the sort fail with 0.
  EXPECT_EQ(SortDatabaseToFile(folder / "x.tmp", "nothing", false), 0);
  CloseDatabase();
  ASSERT_NE(OpenDatabase(sorted), 0);
  std::string order;
  // Each name is one character, so six appends read all six records.
  for (GotoFirstRecord(); order.size() < 6; NextRecord()) order += ReadFieldText(2);
  EXPECT_EQ(order, "bdaecf");
  CloseDatabase();
  // Opening the sorted file made it current, so the source is opened again before sorting it a
  // second time.
  ASSERT_NE(OpenDatabase(file), 0);
  // true sorts smallest first. Here the 2^53 pair comes out d then b.
  ASSERT_EQ(SortDatabaseToFile(sorted, "金钱", true), 1);
  CloseDatabase();
  ASSERT_NE(OpenDatabase(sorted), 0);
  order.clear();
  for (GotoFirstRecord(); order.size() < 6; NextRecord()) order += ReadFieldText(2);
  EXPECT_EQ(order, "cfaedb");
}

TEST_F(Store, ASortKeepsOnlyTheFirstRecordsOfItsOrder) {
  std::string file = MakeRichList();
  ASSERT_NE(OpenDatabase(file), 0);
  // Descending by money, the order is b (9), d (9, after b by file order), a (5), c (1).
  for (auto [name, money] : {std::pair{"a", 5LL}, {"b", 9LL}, {"c", 1LL}, {"d", 9LL}}) AddRecord({Value(), name, money, 1});
  struct Case {
    size_t most;
    std::string order;
  };
  // most caps how many records the sorted file gets: 2 and 3 keep that many from the front, 0
  // keeps none, and 10 exceeds the four records and keeps them all.
  for (Case c : {Case{2, "bd"}, Case{3, "bda"}, Case{0, ""}, Case{10, "bdac"}}) {
    SCOPED_TRACE(c.most);
    // The previous round left the sorted file current, so each round reopens the source first.
    ASSERT_NE(OpenDatabase(file), 0);
    const std::string sorted = folder / "sorted.edb";
    ASSERT_EQ(SortDatabaseToFile(sorted, "金钱", false, c.most), 1);
    ASSERT_NE(OpenDatabase(sorted), 0);
    // Even a sort that keeps no records writes all four field descriptions.
    EXPECT_EQ(DatabaseFields().size(), 4u);
    std::string order;
    // Bounded by RecordCount, so the case with no records reads nothing.
    for (GotoFirstRecord(); static_cast<int64_t>(order.size()) < RecordCount(); NextRecord()) order += ReadFieldText(2);
    EXPECT_EQ(order, c.order);
    CloseDatabase();
  }
}

// The copy is worked on like the file, which only a whole write replaces.
TEST_F(Store, WritesToAnOpenedCopyNeverReachTheFile) {
  std::string file = MakeRichList();
  ASSERT_NE(OpenDatabase(file), 0);
  AddRecord({Value(), "a", 5, 1});
  AddRecord({Value(), "b", 7, 1});
  CloseDatabase();
  // The file's bytes before the copy is opened, compared after the copy has been changed.
  const std::string before = ReadTestFile(file);
  ASSERT_NE(OpenDatabaseCopy(file), 0);
  EXPECT_EQ(RecordCount(), 2);
  ASSERT_NE(AddRecord({Value(), "c", 9, 1}), 0);
  // After the purge, b and c remain and position 1 is current. The modify renames b to "B", so the
  // copy holds B (7) and c (9).
  GotoFirstRecord();
  ASSERT_NE(DeleteRecord(), 0);
  ASSERT_NE(PurgeDeleted(), 0);
  ASSERT_NE(ModifyRecord({std::nullopt, Value("B")}), 0);
  EXPECT_EQ(ReadTestFile(file), before);
  // Sorting the copy onto the file is the whole write that replaces it. Descending by money, c (9)
  // comes before B (7), as read back below.
  ASSERT_EQ(SortDatabaseToFile(file, "金钱", false), 1);
  CloseDatabase();
  ASSERT_NE(OpenDatabase(file), 0);
  ASSERT_EQ(RecordCount(), 2);
  EXPECT_EQ(ReadFieldText(2), "c");
  NextRecord();
  EXPECT_EQ(ReadFieldText(2), "B");
  CloseDatabase();
  EXPECT_EQ(OpenDatabaseCopy(folder / "missing.edb"), 0);
  WriteTestFile(folder / "garbage.edb", std::string(5000, 'x'));
  EXPECT_EQ(OpenDatabaseCopy(folder / "garbage.edb"), 0);
  // A failed copy open leaves no table current.
  EXPECT_EQ(RecordCount(), 0);
}

// Record ids that repeat: every page reads, but the file's structure is
// damaged, and what the store shows would not be what it writes.
TEST_F(Store, ATableWhoseStructureIsDamagedDoesNotOpen) {
  std::string file = MakeRichList();
  ASSERT_NE(OpenDatabase(file), 0);
  for (const char* name : {"a", "b", "c"}) ASSERT_NE(AddRecord({Value(), name, 1, 1}), 0);
  CloseDatabase();
  // Runs a query through plain SQLite and returns the first column of its first row, or -1 if
  // opening, preparing or stepping fails. The connection is closed each time, so the file is free
  // for the byte edit below.
  auto number = [&](const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    int64_t n = -1;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK && sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
  };
  const int64_t root = number("SELECT rootpage FROM sqlite_schema WHERE name = 'records'");
  const int64_t pageSize = number("PRAGMA page_size");
  // Page 1 starts with SQLite's 100-byte file header before its b-tree header. Requiring a later
  // root page keeps the page offsets below plain.
  ASSERT_GT(root, 1);
  std::string image = ReadTestFile(file);
  // Pages are numbered from 1, so page N starts at (N - 1) × page size.
  const size_t page = static_cast<size_t>((root - 1) * pageSize);
  // In the SQLite file format, 0x0D marks a table b-tree leaf page. The byte at offset 4 is the
  // low byte of its two-byte cell count.
  ASSERT_EQ(image.at(page), '\x0d') << "a leaf page of records";
  ASSERT_EQ(image.at(page + 4), '\x03') << "three cells";
  // The second cell: its payload size, then its record id, 2, made 1.
  size_t at = page + (static_cast<uint8_t>(image[page + 10]) << 8 | static_cast<uint8_t>(image[page + 11]));
  while (image.at(at) & 0x80) ++at;
  ++at;
  ASSERT_EQ(image.at(at), '\x02');
  // Record id 2 is a one-byte varint, so writing 1 in its place gives two cells with id 1 without
  // changing any length.
  image[at] = '\x01';
  WriteTestFile(file, image);
  // Plain SQLite still reads it.
  EXPECT_EQ(number("SELECT count(*) FROM records"), 3);

  // The store refuses the file as a table and as a copy, and nothing is left current.
  EXPECT_EQ(OpenDatabase(file), 0);
  EXPECT_EQ(RecordCount(), 0);
  EXPECT_EQ(OpenDatabaseCopy(file), 0);
}

TEST_F(Store, WrongKindReadsRaiseTheirRunTimeErrorCodes) {
  std::string file = folder / "t.edb";
  ASSERT_NE(CreateDatabase(file, {{"t", FieldText, 20}, {"n", FieldInt, 20}, {"y", FieldYesNo, 20},
                                   {"p", FieldBytes, 20}, {"e", FieldInt, 20}}),
            0);
  ASSERT_NE(OpenDatabase(file), 0);
  // Field 5 gets no value and stays empty.
  ASSERT_NE(AddRecord({"text", 5, Value::YesNo(true), Value::Bytes("b")}), 0);
  // Code 2: a number read meets anything but a number, including an empty or missing field. Code
  // 5: a text, yes/no or bytes read meets another kind. Code 7: GotoMinimumRecord's key field is
  // not numeric. The last case reads each field as its own kind, and the empty field as text, and
  // raises nothing; the comma operator runs the reads in order.
  struct Case {
    const char* what;
    void (*read)();
    int code;
  } cases[] = {
      {"text as int32", [] { ReadFieldInt32(1); }, 2},
      {"text as int64", [] { ReadFieldInt64(1); }, 2},
      {"text as double", [] { ReadFieldDouble(1); }, 2},
      {"yes/no as number", [] { ReadFieldInt32(3); }, 2},
      {"bytes as number", [] { ReadFieldDouble(4); }, 2},
      {"empty field as number", [] { ReadFieldInt32(5); }, 2},
      {"no such field as number", [] { ReadFieldInt32(9); }, 2},
      {"number as text", [] { ReadFieldText(2); }, 5},
      {"bytes as text", [] { ReadFieldText(4); }, 5},
      {"number as yes/no", [] { ReadFieldYesNo(2); }, 5},
      {"text as bytes", [] { ReadFieldBytes(1); }, 5},
      {"text key for the minimum", [] { GotoMinimumRecord(1); }, 7},
      {"empty key for the minimum", [] { GotoMinimumRecord(5); }, 7},
      {"right kinds", [] { ReadFieldText(1), ReadFieldInt32(2), ReadFieldYesNo(3), ReadFieldBytes(4), ReadFieldText(5); }, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RaisedCode(c.read), c.code) << c.what;
  // A table without records: a number read is the same error.
  ASSERT_NE(ClearDatabase(), 0);
  // With no records there is no current record, and the number read still raises 2.
  EXPECT_EQ(RaisedCode([] { ReadFieldInt64(2); }), 2);
}

TEST_F(Store, FilesThatAreNoTableDoNotOpen) {
  std::string good = MakeRichList();
  ASSERT_NE(OpenDatabase(good), 0);
  ASSERT_NE(AddRecord({Value(), "a", 1, 1}), 0);
  CloseDatabase();
  std::string image = ReadTestFile(good);
  ASSERT_GT(image.size(), 1000u);

  // A real SQLite database with a table named records but other columns: SQLite opens it, yet the
  // store must refuse it.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "other.db").c_str(), &other), SQLITE_OK);
  sqlite3_exec(other, "CREATE TABLE records(id INTEGER PRIMARY KEY, deleted, f1)", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  std::string corrupt = image;
  // Flips every seventh byte from offset 100 on. SQLite's 100-byte file header stays whole, so
  // only the pages are damaged.
  for (size_t i = 100; i < corrupt.size(); i += 7) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);

  WriteTestFile(folder / "garbage.edb", std::string(5000, 'x'));
  WriteTestFile(folder / "empty.edb", "");
  // Half of a good table; the next file is 50 bytes, only half of SQLite's header.
  WriteTestFile(folder / "truncated.edb", image.substr(0, image.size() / 2));
  WriteTestFile(folder / "halfheader.edb", image.substr(0, 50));
  WriteTestFile(folder / "corrupt.edb", corrupt);
  // "." is the test folder itself. After each failed open, nothing is current.
  for (const char* name : {"garbage.edb", "empty.edb", "truncated.edb", "halfheader.edb", "corrupt.edb",
                           "other.db", "missing.edb", "."}) {
    EXPECT_EQ(OpenDatabase(folder / name), 0) << name;
    EXPECT_EQ(RecordCount(), 0) << name;
  }
}

TEST_F(Store, CreateReplacesAnyFileAndRejectsUnknownTypes) {
  std::string file = folder / "vdrn1.edb";
  // Content that is no table at all is replaced by the new one.
  WriteTestFile(file, "an older file");
  ASSERT_NE(CreateDatabase(file, {{"mc", FieldText, 100}, {"jg", FieldInt, 20}}), 0);
  ASSERT_NE(OpenDatabase(file), 0);
  EXPECT_EQ(RecordCount(), 0);
  CloseDatabase();
  // Type 0 is the untouched default of a field description: a caller's slip.
  EXPECT_EQ(CreateDatabase(file, {{"mc", FieldText, 100}, {"jg", 0, 20}}), 0);
  EXPECT_NE(OpenDatabase(file), 0);  // the earlier table is still there
  // Creation fails when the parent folder does not exist.
  EXPECT_EQ(CreateDatabase(folder / "no/such/folder.edb", {{"mc", FieldText, 100}}), 0);
}

TEST_F(Store, ANewTableIsNotSpoiledByAJournalLeftFromACrash) {
  // Take a real hot journal from a write in progress on another table.
  std::string old = MakeRichList("old.edb");
  ASSERT_NE(OpenDatabase(old), 0);
  for (int i = 0; i < 50; ++i) ASSERT_NE(AddRecord({Value(), std::string(200, 'x'), i, i}), 0);
  CloseDatabase();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(old.c_str(), &db), SQLITE_OK);
  // With a one-page cache, SQLite writes changed pages into the file inside the open transaction,
  // so the journal on disk holds the original pages. It is copied while the transaction is still
  // open, that is, while it is hot.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; DELETE FROM records;", nullptr, nullptr, nullptr), SQLITE_OK);
  std::string journal = ReadTestFile(old + "-journal");
  // The rollback leaves old.edb intact; only the copied journal is kept.
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_GT(journal.size(), 512u);

  // Both ways of making a table file are tried, CreateDatabase and SortDatabaseToFile, each with
  // the copied journal already lying beside the target name.
  for (bool sorted : {false, true}) {
    std::string file = folder / (sorted ? "sorted.edb" : "top.edb");
    WriteTestFile(file + "-journal", journal);
    if (sorted) {
      ASSERT_NE(OpenDatabase(folder / "top.edb"), 0);
      ASSERT_EQ(SortDatabaseToFile(file, "金钱", false), 1);
      CloseDatabase();
    } else {
      ASSERT_NE(CreateDatabase(file, {{"名次", FieldText, 20}, {"名称", FieldText, 20},
                                       {"金钱", FieldLong, 20}, {"健康", FieldInt, 20}}), 0);
    }
    // The new table opens empty, so none of the old table's 50 rows came back through the journal.
    ASSERT_NE(OpenDatabase(file), 0) << sorted;
    EXPECT_EQ(RecordCount(), 0) << sorted;
    CloseDatabase();
    // Played back, the journal would have grafted pages of the old table on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    // integrity_check returns a single row reading "ok" when the file's structure is sound.
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") << sorted;
    sqlite3_finalize(check);
    sqlite3_close(db);
  }
}

TEST_F(Store, EmptyTableImageWrittenAsAFileIsThatTable) {
  std::vector<FieldDescription> fields{{"name", FieldText, 20}, {"n", FieldInt, 20}, {"h", FieldInt, 20}};
  std::string image = EmptyTableImage(fields);
  // The image depends only on the field descriptions.
  EXPECT_EQ(image, EmptyTableImage(fields));  // the same bytes every time
  std::string file = folder / "Im01.edb";
  // These bytes, written as a file, open as an empty table with these fields and accept records.
  ASSERT_TRUE(WriteFileBytes(file, image));
  ASSERT_NE(OpenDatabase(file), 0);
  EXPECT_EQ(RecordCount(), 0);
  ASSERT_NE(AddRecord({"健康卡", 1, 3}), 0);
  CloseDatabase();
  ASSERT_NE(OpenDatabase(file), 0);
  EXPECT_EQ(ReadFieldText(1), "健康卡");
  EXPECT_EQ(ReadFieldInt32(3), 3);
}

TEST_F(Store, ATableFileRunsNoCodeOfItsOwn) {
  // A table from a saved game could carry a trigger; writing must not run it.
  std::string file = MakeRichList();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The trigger inserts a row into spy after each insert into records.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE spy(x); CREATE TRIGGER t AFTER INSERT ON records "
                         "BEGIN INSERT INTO spy VALUES(1); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  ASSERT_NE(OpenDatabase(file), 0);
  ASSERT_NE(AddRecord({Value(), "a", 1, 1}), 0);
  CloseDatabase();
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM spy", -1, &count, nullptr);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  // spy is still empty, so the store's insert did not fire the trigger.
  EXPECT_EQ(sqlite3_column_int(count, 0), 0);
  sqlite3_finalize(count);
  sqlite3_close(db);
}

TEST_F(Store, BackslashPathsAndTheCurrentFolder) {
  CreateDirectory(folder / "dat");
  std::string before = CurrentDirectory();
  ASSERT_TRUE(SetCurrentDirectory(folder.path()));
  // The backslash path is relative and resolves against the current folder, so the file lands at
  // dat/Im01.edb.
  EXPECT_NE(CreateDatabase("dat\\Im01.edb", {{"name", FieldText, 20}}), 0);
  EXPECT_NE(OpenDatabase("dat\\Im01.edb"), 0);
  CloseDatabase();
  // Restored before the check, so later tests start in the original folder.
  SetCurrentDirectory(before);
  EXPECT_TRUE(FileExists(folder / "dat/Im01.edb"));
}

// The strict open takes what the store itself writes for the given fields
// and nothing beyond it, at the edges of each field's kind and size.
TEST_F(Store, AStrictOpenTakesOnlyWhatTheStoreWritesForTheseFields) {
  const std::vector<FieldDescription> fields = {{"mc", FieldText, 100}, {"jg", FieldInt, 20}, {"x", FieldNumber, 20}};
  struct Case {
    const char* what;
    std::vector<Value> record;
    const char* sql;  // run on the file before the open
    int64_t most;
    bool opens;
  };
  // 货 takes two bytes in GBK, so 50 of them make 100 bytes, and one more letter makes 101. The
  // first two cases show the text size of 100 is counted in GBK bytes.
  std::string hundred, hundredAndOne;
  for (int i = 0; i < 50; ++i) hundred += "货";
  hundredAndOne = hundred + "x";
  // Each case adds one record through the store, may edit the file with SQL, then opens strictly
  // with most as the largest record count allowed. INT32_MIN and INT64_MIN pass. 2147483648, one
  // past INT32_MAX, fails in the 32-bit field. Two records pass with most 2 and fail with most 1.
  // Renamed fields pass. A 1 MB name, a fractional size, a fourth field, text in the number field,
  // a deleted mark of 2 and a user_version of 2 are each refused.
  const Case cases[] = {
      {"a name of 100 GBK bytes", {hundred, INT32_MAX, 1.5}, "", 1, true},
      {"a name of 101 GBK bytes", {hundredAndOne, 1, 1}, "", 1, false},
      {"the least whole number", {"a", INT32_MIN, INT64_MIN}, "", 1, true},
      {"a price beyond 32 bits", {"a", 1, 1}, "UPDATE records SET f2 = 2147483648", 1, false},
      {"as many records as allowed",
       {"a", 1, 1},
       "INSERT INTO records(deleted, f1, f2, f3) VALUES(0, 'b', 2, 2)",
       2,
       true},
      {"one record more", {"a", 1, 1}, "INSERT INTO records(deleted, f1, f2, f3) VALUES(0, 'b', 2, 2)", 1, false},
      {"other field names", {"a", 1, 1}, "UPDATE fields SET name = 'other'", 1, true},
      {"a field name of 1 MB", {"a", 1, 1}, "UPDATE fields SET name = printf('%.*c', 1000000, 'x')", 1, false},
      {"a field size held as a fraction", {"a", 1, 1}, "UPDATE fields SET size = 100.5 WHERE number = 1", 1, false},
      {"a fourth field", {"a", 1, 1}, "INSERT INTO fields VALUES(4, 'y', 3, 20)", 1, false},
      {"a number field holding text", {"a", 1, 1}, "UPDATE records SET f3 = 'x'", 1, false},
      {"a mark of 2", {"a", 1, 1}, "UPDATE records SET deleted = 2", 1, false},
      {"another layout version", {"a", 1, 1}, "PRAGMA user_version = 2", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = folder / "strict.edb";
    ASSERT_NE(CreateDatabase(file, fields), 0);
    ASSERT_NE(OpenDatabase(file), 0);
    ASSERT_NE(AddRecord(c.record), 0);
    CloseDatabase();
    if (*c.sql) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    }
    EXPECT_EQ(OpenDatabaseStrict(file, fields, c.most) != 0, c.opens);
    if (c.opens) {
      // Opened, it is the current table as any other.
      EXPECT_EQ(ReadFieldText(1), ToText(c.record[0]));
      EXPECT_EQ(DatabaseFields().at(0).type, FieldText);
    } else {
      // After a refused strict open, no fields are reported, so no table is current.
      EXPECT_TRUE(DatabaseFields().empty()) << "nothing is left open";
    }
    CloseDatabase();
  }
}

// However large a field's size, SQLite hands out no value beyond a small
// fixed length while it reads a strict table.
TEST_F(Store, AStrictOpenReadsNoValueBeyondItsLengthLimit) {
  // The field size is 1 << 20 = 1,048,576 bytes, far above both values tried.
  const std::vector<FieldDescription> fields = {{"big", FieldText, 1 << 20}};
  const std::string file = folder / "long.edb";
  // 64 << 10 = 65536 bytes opens, while 65537 is refused, although the field size allows both.
  for (size_t length : {size_t{64 << 10}, size_t{(64 << 10) + 1}}) {
    SCOPED_TRACE(length);
    ASSERT_NE(CreateDatabase(file, fields), 0);
    ASSERT_NE(OpenDatabase(file), 0);
    ASSERT_NE(AddRecord({std::string(length, 'x')}), 0);
    CloseDatabase();
    EXPECT_EQ(OpenDatabaseStrict(file, fields, 1) != 0, length <= (64 << 10));
    CloseDatabase();
  }
}

// A strict table is what its file's bytes hold, read and nothing more:
// writes fail and never reach the file.
TEST_F(Store, AStrictTableIsReadOnly) {
  const std::vector<FieldDescription> fields = {{"n", FieldInt, 20}};
  const std::string file = folder / "strict.edb";
  ASSERT_NE(CreateDatabase(file, fields), 0);
  ASSERT_NE(OpenDatabase(file), 0);
  ASSERT_NE(AddRecord({7}), 0);
  CloseDatabase();
  const std::string bytes = ReadTestFile(file);
  ASSERT_NE(OpenDatabaseStrict(file, fields, 1), 0);
  EXPECT_EQ(ReadFieldInt32(1), 7);
  // Each write returns 0, and the count below shows no record was added or cleared.
  EXPECT_EQ(AddRecord({8}), 0);
  EXPECT_EQ(ModifyRecord({Value(9)}), 0);
  EXPECT_EQ(ClearDatabase(), 0);
  EXPECT_EQ(RecordCount(), 1);
  CloseDatabase();
  // The file is byte for byte as it was before the strict open.
  EXPECT_EQ(ReadTestFile(file), bytes);
}

// A strict open reads the file's bytes and nothing beside them: a journal
// naming other files, or growing the table, and a WAL log are never looked
// at, and a file in WAL mode is refused.
TEST_F(Store, AStrictOpenReadsNoFileBesideTheTable) {
  const std::vector<FieldDescription> fields = {{"n", FieldInt, 20}};
  const std::string file = folder / "t.edb";
  const std::string victim = folder / "victim.txt";
  struct Case {
    const char* what;
    std::string journal;
  };
  // Before each case, a fresh table is written and victim.txt is set to "kept". Any change to
  // either afterwards would show the journal laid beside the table was acted on.
  const Case cases[] = {
      {"a journal naming another file", HotJournal(1, victim)},
      {"a journal growing the table to 1 GiB", HotJournal(1u << 18)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTestFile(victim, "kept");
    ASSERT_NE(CreateDatabase(file, fields), 0);
    ASSERT_NE(OpenDatabase(file), 0);
    ASSERT_NE(AddRecord({7}), 0);
    CloseDatabase();
    const std::string bytes = ReadTestFile(file);
    WriteTestFile(file + "-journal", c.journal);
    // The strict open succeeds and reads 7, the value from before the journal appeared.
    ASSERT_NE(OpenDatabaseStrict(file, fields, 1), 0);
    EXPECT_EQ(ReadFieldInt32(1), 7);
    CloseDatabase();
    EXPECT_TRUE(ReadTestFile(file) == bytes);
    EXPECT_EQ(ReadTestFile(victim), "kept");
    // The journal is removed so the next case starts without it.
    std::filesystem::remove(file + "-journal");
  }

  // In WAL mode, with its log beside it or alone: refused, and the log stays
  // as it was.
  for (const char* change : {"UPDATE records SET f1 = 'many'", ""}) {
    SCOPED_TRACE(change);
    ASSERT_NE(CreateDatabase(file, fields), 0);
    ASSERT_NE(OpenDatabase(file), 0);
    ASSERT_NE(AddRecord({7}), 0);
    CloseDatabase();
    // With a change, the WAL log is left beside the file, as checked next; with an empty change,
    // no log is left.
    ASSERT_TRUE(ToWalMode(file, change));
    const bool logged = std::filesystem::exists(file + "-wal");
    EXPECT_EQ(logged, *change != '\0');
    const std::string log = logged ? ReadTestFile(file + "-wal") : "";
    EXPECT_EQ(OpenDatabaseStrict(file, fields, 1), 0);
    EXPECT_TRUE(DatabaseFields().empty());
    EXPECT_TRUE(!logged || ReadTestFile(file + "-wal") == log);
    // No shared-memory file appears, so the refused open never set up WAL reading.
    EXPECT_FALSE(std::filesystem::exists(file + "-shm"));
    std::filesystem::remove(file + "-wal");
  }
}

}  // namespace
