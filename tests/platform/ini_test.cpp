/*
 * Checks reading and writing of GBK-encoded INI files through a UTF-8 interface. ReadIniValue
 * looks up one key in one section, WriteIniValue sets one value, and WriteIniValues sets several
 * values in one write. Each test works in its own TempFolder. Some tests seed the file with GBK
 * bytes made by Utf8ToGbk, then check the results either through ReadIniValue or as raw bytes on
 * disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "gbk.h"
#include "ini.h"
#include "temp_folder.h"

namespace {

// An empty string comes back whether the file, the section or the key is absent, so a caller
// cannot tell absence from a value that is empty.
TEST(Ini, MissingFileSectionOrKeyReadsEmpty) {
  TempFolder folder;
  std::string file = folder / "install.ini";
  EXPECT_EQ(ReadIniValue(file, "分值", "健康"), "");
  WriteTestFile(file, Utf8ToGbk("[分值]\r\n健康=5\r\n"));
  EXPECT_EQ(ReadIniValue(file, "分值", "快乐"), "");
  EXPECT_EQ(ReadIniValue(file, "随机数", "健康"), "");
  EXPECT_EQ(ReadIniValue(file, "分值", "健康"), "5");
}

TEST(Ini, WritesGbkAndReadsBackChineseSectionsAndKeys) {
  TempFolder folder;
  // Backslashes in the path are accepted; the same file is read back further down through a path
  // with slashes.
  std::string file = folder.path() + "\\install.ini";
  ASSERT_TRUE(WriteIniValue(file, "分值", "健康", "5"));
  ASSERT_TRUE(WriteIniValue(file, "分值", "卡片几率", "2.9"));
  ASSERT_TRUE(WriteIniValue(file, "随机数", "几率", ""));
  ASSERT_TRUE(WriteIniValue(file, "分值", "健康", "12"));
  EXPECT_EQ(ReadIniValue(file, "分值", "健康"), "12");
  EXPECT_EQ(ReadIniValue(file, "分值", "卡片几率"), "2.9");
  EXPECT_EQ(ReadIniValue(file, "随机数", "几率"), "");
  std::string disk = ReadTestFile(folder / "install.ini");
  EXPECT_NE(disk.find(Utf8ToGbk("[分值]")), std::string::npos);
  EXPECT_NE(disk.find(Utf8ToGbk("卡片几率")), std::string::npos);
  EXPECT_EQ(disk.find("分值"), std::string::npos);  // no UTF-8 on disk
  // Exactly one entry in the folder shows that the writes left no side file beside the INI.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(Ini, AWriteKeepsOtherSectionsKeysAndComments) {
  TempFolder folder;
  std::string file = folder / "install.ini";
  // The seed has comment lines, a blank line and three sections, so the write below must change
  // only the section it targets and leave the rest as it was.
  WriteTestFile(file, Utf8ToGbk("; 游戏设置\r\n[分值]\r\n健康=5\r\n; 卡片\r\n卡片几率=3\r\n\r\n"
                                "[随机数]\r\n几率=2\r\n[其他]\r\n论坛=http://example.org/\r\n"));
  ASSERT_TRUE(WriteIniValue(file, "分值", "快乐", "7"));
  std::string text = GbkToUtf8(ReadTestFile(file));
  EXPECT_NE(text.find("; 游戏设置"), std::string::npos);
  EXPECT_NE(text.find("; 卡片"), std::string::npos);
  EXPECT_EQ(ReadIniValue(file, "分值", "健康"), "5");
  EXPECT_EQ(ReadIniValue(file, "分值", "卡片几率"), "3");
  EXPECT_EQ(ReadIniValue(file, "分值", "快乐"), "7");
  EXPECT_EQ(ReadIniValue(file, "随机数", "几率"), "2");
  EXPECT_EQ(ReadIniValue(file, "其他", "论坛"), "http://example.org/");
}

TEST(Ini, SeveralValuesAreWrittenTogetherInOneFile) {
  TempFolder folder;
  std::string file = folder / "install.ini";
  WriteTestFile(file, Utf8ToGbk("[其他]\r\n论坛=http://example.org/\r\n[分值]\r\n健康=5\r\n"));
  // The triples are section, key and value: one replaces a value, one makes a new section, and one
  // writes an empty value.
  ASSERT_TRUE(WriteIniValues(file, {{"分值", "健康", "12"}, {"随机数", "几率", "2"}, {"分值", "卡片几率", ""}}));
  EXPECT_EQ(ReadIniValue(file, "分值", "健康"), "12");
  EXPECT_EQ(ReadIniValue(file, "随机数", "几率"), "2");
  EXPECT_EQ(ReadIniValue(file, "分值", "卡片几率"), "");
  EXPECT_EQ(ReadIniValue(file, "其他", "论坛"), "http://example.org/");
  EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{"install.ini"});
}

TEST(Ini, AWriteThatCannotHappenReportsFailure) {
  TempFolder folder;
  EXPECT_FALSE(WriteIniValue(folder / "missing/install.ini", "分值", "健康", "5"));
  EXPECT_FALSE(WriteIniValues(folder / "missing/install.ini", {{"分值", "健康", "5"}, {"分值", "快乐", "5"}}));
}

}  // namespace
