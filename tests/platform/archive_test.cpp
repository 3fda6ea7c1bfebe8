#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>

#include "archive.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct Member {
  std::string name;
  std::string bytes;
  mode_t mode = S_IFREG | 0644;
};

// An archive made directly with libzip, as a hostile one would be.
void MakeArchive(const std::string& path, const std::vector<Member>& members) {
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  for (const Member& m : members) {
    zip_source_t* source = zip_source_buffer(zip, m.bytes.data(), m.bytes.size(), 0);
    zip_int64_t i = zip_file_add(zip, m.name.c_str(), source, ZIP_FL_ENC_RAW);
    ASSERT_GE(i, 0) << m.name;
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 1);  // fast for the big ones
    zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(m.mode) << 16);
  }
  ASSERT_EQ(zip_close(zip), 0);
}

// The bytes of an archive of this many empty stored members, written out by
// hand: libzip takes long to pack thousands.
std::string EmptyMembersArchive(uint16_t count) {
  std::string local, central;
  auto put = [](std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
  };
  for (uint16_t i = 0; i < count; ++i) {
    const std::string name = "m" + std::to_string(i);
    const uint32_t offset = static_cast<uint32_t>(local.size());
    put(local, 0x04034b50, 4);
    put(local, 20, 2);                 // version needed
    put(local, 0, 2);                  // flags
    put(local, 0, 2);                  // stored
    put(local, 0, 2);                  // time
    put(local, 0x21, 2);               // date: 1980-01-01
    put(local, 0, 4);                  // crc, sizes
    put(local, 0, 4);
    put(local, 0, 4);
    put(local, static_cast<uint32_t>(name.size()), 2);
    put(local, 0, 2);
    local += name;
    put(central, 0x02014b50, 4);
    put(central, 0x031E, 2);           // made on Unix
    put(central, 20, 2);
    put(central, 0, 2);
    put(central, 0, 2);
    put(central, 0, 2);
    put(central, 0x21, 2);
    put(central, 0, 4);
    put(central, 0, 4);
    put(central, 0, 4);
    put(central, static_cast<uint32_t>(name.size()), 2);
    put(central, 0, 2);                // extra
    put(central, 0, 2);                // comment
    put(central, 0, 2);                // disk
    put(central, 0, 2);                // internal attributes
    put(central, (S_IFREG | 0644) << 16, 4);
    put(central, offset, 4);
    central += name;
  }
  std::string archive = local + central;
  put(archive, 0x06054b50, 4);
  put(archive, 0, 2);
  put(archive, 0, 2);
  put(archive, count, 2);
  put(archive, count, 2);
  put(archive, static_cast<uint32_t>(central.size()), 4);
  put(archive, static_cast<uint32_t>(local.size()), 4);
  put(archive, 0, 2);
  return archive;
}

class Archive : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder / "vdrn/sub");
    fs::create_directories(folder / "vdrn1");
    std::string binary(70000, '\0');
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 31 + i / 256);
    files = {{"vdrn.edb", binary}, {"vdrn1.edb", "market"}, {"vdrn2.edb", ""}, {"im01.edb", "cards"}};
    for (const auto& [name, bytes] : files) WriteTestFile(folder / ("vdrn/" + name), bytes);
    WriteTestFile(folder / "vdrn/sub/not-packed", "x");
  }
  TempFolder folder;
  std::map<std::string, std::string> files;
};

TEST_F(Archive, RoundTripGivesTheSameFilesAtTheTop) {
  fs::create_symlink(folder / "vdrn/im01.edb", folder / "vdrn/link");
  std::string save = folder / "game.sav";
  ASSERT_EQ(CompressToFile(folder.path() + "\\vdrn", save), 1);
  ASSERT_EQ(DecompressToFolder(save, folder / "vdrn1"), 1);
  std::vector<std::string> expected;
  for (const auto& [name, bytes] : files) {
    expected.push_back(name);
    EXPECT_EQ(ReadTestFile(folder / ("vdrn1/" + name)), bytes) << name;
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderNames(folder / "vdrn1"), expected);
}

TEST_F(Archive, APackReplacesTheArchiveOrLeavesTheOldOneWhole) {
  std::string save = folder / "game.sav";
  WriteTestFile(save, "older archive");
  ASSERT_EQ(CompressToFile(folder / "vdrn", save), 1);
  std::string packed = ReadTestFile(save);
  EXPECT_EQ(packed.rfind("PK", 0), 0u);
  EXPECT_NE(CompressToFile(folder / "missing", save), 1);
  EXPECT_NE(CompressToFile(folder / "vdrn", folder / "missing/game.sav"), 1);
  EXPECT_EQ(ReadTestFile(save), packed);
  EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"game.sav", "vdrn", "vdrn1"}));
}

TEST_F(Archive, AnEmptyFolderPacksAndUnpacksToNothing) {
  fs::create_directory(folder / "empty");
  ASSERT_EQ(CompressToFile(folder / "empty", folder / "e.sav"), 1);
  EXPECT_EQ(DecompressToFolder(folder / "e.sav", folder / "vdrn1"), 1);
  EXPECT_TRUE(FolderNames(folder / "vdrn1").empty());
}

TEST_F(Archive, UnpackRefusesWhatIsNoArchiveOrHasNoFolder) {
  WriteTestFile(folder / "junk.sav", "this is no archive at all");
  EXPECT_NE(DecompressToFolder(folder / "junk.sav", folder / "vdrn1"), 1);
  EXPECT_NE(DecompressToFolder(folder / "missing.sav", folder / "vdrn1"), 1);
  ASSERT_EQ(CompressToFile(folder / "vdrn", folder / "game.sav"), 1);
  EXPECT_NE(DecompressToFolder(folder / "game.sav", folder / "missing"), 1);
  EXPECT_TRUE(FolderNames(folder / "vdrn1").empty());
}

TEST_F(Archive, HostileArchivesWriteNothing) {
  const std::string big(4 * 1024 * 1024 + 1, '\0');
  const std::string large(1536 * 1024, '\0');
  std::vector<Member> tooMany, longNames;
  for (int i = 0; i < 33; ++i) tooMany.push_back({"m" + std::to_string(i), "x"});
  // Few members, but a directory larger than any save.
  for (int i = 0; i < 40; ++i) longNames.push_back({std::to_string(i) + std::string(60000, 'n'), ""});
  struct Case {
    const char* what;
    std::vector<Member> members;
  } cases[] = {
      {"parent folder", {{"vdrn.edb", "ok"}, {"../evil", "x"}}},
      {"deeper parent", {{"a/../../evil", "x"}}},
      {"backslash parent", {{"..\\evil", "x"}}},
      {"absolute path", {{folder / "evil", "x"}}},
      {"folder part", {{"sub/evil", "x"}}},
      {"dot dot", {{"..", "x"}}},
      {"folder member", {{"sub/", ""}}},
      {"link", {{"evil", (folder / "outside").c_str(), S_IFLNK | 0777}}},
      {"member over 4 MiB", {{"big", big}}},
      {"over 4 MiB in all", {{"l1", large}, {"l2", large}, {"l3", large}}},
      {"33 members", tooMany},
      {"an archive file over 4 MiB", longNames},
  };
  for (const Case& c : cases) {
    std::string save = folder / "hostile.sav";
    MakeArchive(save, c.members);
    EXPECT_NE(DecompressToFolder(save, folder / "vdrn1"), 1) << c.what;
    EXPECT_TRUE(FolderNames(folder / "vdrn1").empty()) << c.what;
    EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"hostile.sav", "vdrn", "vdrn1"})) << c.what;
  }
}

// 902 KB of 10,000 empty members: refused before anything is written.
TEST_F(Archive, TenThousandEmptyMembersAreRefused) {
  const std::string save = folder / "many.sav";
  WriteTestFile(save, EmptyMembersArchive(10000));
  ASSERT_GT(ReadTestFile(save).size(), 800000u);
  EXPECT_NE(DecompressToFolder(save, folder / "vdrn1"), 1);
  EXPECT_TRUE(FolderNames(folder / "vdrn1").empty());
  // The same hand-made form with a save's count of members unpacks.
  WriteTestFile(save, EmptyMembersArchive(4));
  EXPECT_EQ(DecompressToFolder(save, folder / "vdrn1"), 1);
  EXPECT_EQ(FolderNames(folder / "vdrn1"), (std::vector<std::string>{"m0", "m1", "m2", "m3"}));
}

// A save is four members of a few tens of KB; there is room for as many as
// 32 members and 4 MiB in all.
TEST_F(Archive, UpToThirtyTwoMembersAndFourMiBUnpack) {
  std::vector<Member> members;
  for (int i = 0; i < 31; ++i) members.push_back({"m" + std::to_string(i), std::string(1000, 'a')});
  members.push_back({"last", std::string(4 * 1024 * 1024 - 31 * 1000, 'b')});
  MakeArchive(folder / "full.sav", members);
  ASSERT_EQ(DecompressToFolder(folder / "full.sav", folder / "vdrn1"), 1);
  EXPECT_EQ(FolderNames(folder / "vdrn1").size(), 32u);
  EXPECT_EQ(ReadTestFile(folder / "vdrn1/last"), members.back().bytes);
}

}  // namespace
