/*
 * Runs the table-building tool named by MAKETABLE on small tab-separated sources and opens what it
 * builds through the store's database calls. A source first declares its fields by name, type code
 * and size, then gives one record per line; lines starting with # and blank lines are skipped. Run
 * writes the source, runs the tool in a shell with stderr discarded, and returns its status.
 * TearDown closes any database a test opened.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "files.h"
#include "runtime_error.h"
#include "store.h"
#include "temp_folder.h"

namespace {

class MakeTable : public ::testing::Test {
 protected:
  int Run(const std::string& source) {
    WriteTestFile(folder / "src/table.txt", source);
    std::string command = std::string("'") + MAKETABLE + "' '" + (folder / "src/table.txt") + "' '" + output + "' 2>/dev/null";
    return std::system(command.c_str());
  }
  void SetUp() override {
    CreateDirectory(folder / "src");
    CreateDirectory(folder / "src/cards");
    // This is the file that the @ value in a record points to; it is found relative to the
    // source's folder.
    WriteTestFile(folder / "src/cards/health.gif", std::string("GIF89a\0\x01", 8));
  }
  void TearDown() override { CloseDatabase(); }
  TempFolder folder;
  std::string output = folder / "out.edb";
};

TEST_F(MakeTable, BuildsTheTableTheSourceDescribes) {
  ASSERT_EQ(Run("# goods\n"
                "\n"
                "field\t名称\t10\t20\r\n"
                "field\t最低价\t3\t4\n"
                "field\t倍数\t7\t8\n"
                "field\t不良\t8\t1\n"
                "field\t图\t11\t0\n"
                "field\t钱\t5\t20\n"
                "大米\t12.9\t2.5\t1\t@cards/health.gif\t9007199254740993\n"
                "盐\t-40\t3\t0\t\t-7\n"
                "# a comment between records\n"
                "茶\t\n"),
            0);
  ASSERT_NE(OpenDatabase(output), 0);
  ASSERT_EQ(RecordCount(), 3);
  EXPECT_EQ(ReadFieldText(1), "大米");
  // The 12.9 given to the type-3 field reads back as 12.
  EXPECT_EQ(ReadFieldInt32(2), 12);
  EXPECT_EQ(ReadFieldDouble(3), 2.5);
  EXPECT_TRUE(ReadFieldYesNo(4));
  EXPECT_EQ(ReadFieldBytes(5), std::string("GIF89a\0\x01", 8));
  // This value is one above 2^53, which a double cannot hold exactly, so it must survive the build
  // as an integer.
  EXPECT_EQ(ReadFieldInt64(6), 9007199254740993);
  NextRecord();
  EXPECT_EQ(ReadFieldInt32(2), -40);
  EXPECT_FALSE(ReadFieldYesNo(4));
  EXPECT_EQ(ReadField(5).kind, ValueKind::Empty);
  EXPECT_EQ(ReadFieldInt64(6), -7);
  NextRecord();
  // A record with fewer values than fields leaves the remaining fields empty.
  EXPECT_EQ(ReadFieldText(1), "茶");
  EXPECT_EQ(ReadField(2).kind, ValueKind::Empty);
  EXPECT_EQ(ReadField(6).kind, ValueKind::Empty);
  EXPECT_EQ(SortDatabaseToFile(folder / "sorted.edb", "最低价", false), 1);  // names kept
}

TEST_F(MakeTable, ABadSourceFailsTheBuildAndWritesNothing) {
  const char* const bad[] = {
      "field\tn\t3\t4\nabc\n",                 // not a number
      "field\tn\t3\t4\n1e5\n",                 // no exponents
      "field\ty\t8\t1\nyes\n",                 // yes/no is 1 or 0
      "field\tp\t11\t0\n@cards/missing.gif\n", // a named file that is not there
      "field\tn\t3\t4\n1\t2\n",                // more values than fields
      "field\tn\t99\t4\n1\n",                  // unknown type
      "field\tn\t3\n1\n",                      // no size
      "1\n",                                   // a record before any field
  };
  for (const char* source : bad) {
    EXPECT_NE(Run(source), 0) << source;
    EXPECT_FALSE(FileExists(output)) << source;
  }
}

}  // namespace
