/*
 * Tests the save archive routines. CompressToFile packs the regular files at the top of a folder
 * into a zip, and DecompressToFolder unpacks only members named in a given list into an empty
 * folder. Test archives are built either with libzip or byte by byte, so names, modes, sizes and
 * member counts can go beyond what the packer makes. A refused unpack returns something other than
 * 1 and leaves the target folder empty with nothing written beside it. A failed pack leaves any
 * older archive unchanged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>

#include "archive.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// One member. The mode defaults to a regular file with 0644 permissions and is written to the
// upper 16 bits of the Unix external attributes, so a link can be planted with S_IFLNK.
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
    // ZIP_FL_ENC_RAW stores the name bytes as given, so names with .. or backslashes reach the
    // archive unchanged.
    zip_int64_t i = zip_file_add(zip, m.name.c_str(), source, ZIP_FL_ENC_RAW);
    ASSERT_GE(i, 0) << m.name;
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 1);  // fast for the big ones
    zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(m.mode) << 16);
  }
  ASSERT_EQ(zip_close(zip), 0);
}

// The bytes of an archive of empty stored members of these names, written out
// by hand: libzip takes long to pack thousands, and packs no name twice.
std::string EmptyMembersArchive(const std::vector<std::string>& names) {
  // The count is 16 bits, the width of the end record's member counts; the 10,000 names used below
  // fit.
  const auto count = static_cast<uint16_t>(names.size());
  std::string local, central;
  // put appends value low byte first, for as many bytes as asked, which is the little-endian order
  // the zip format uses.
  auto put = [](std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
  };
  for (uint16_t i = 0; i < count; ++i) {
    const std::string& name = names[i];
    // Each central entry points at its local header, so the offset is taken before that header is
    // appended.
    const uint32_t offset = static_cast<uint32_t>(local.size());
    put(local, 0x04034b50, 4);
    put(local, 20, 2);                 // version needed
    put(local, 0, 2);                  // flags
    put(local, 0, 2);                  // stored
    put(local, 0, 2);                  // time
    put(local, 0x21, 2);               // date: 1980-01-01
    // Every member is empty and stored, so the CRC and both sizes are zero.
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
    // Regular file with 0644 permissions in the upper half of the external attributes, the same as
    // MakeArchive writes.
    put(central, (S_IFREG | 0644) << 16, 4);
    put(central, offset, 4);
    central += name;
  }
  // The local headers come first and the central directory follows. The end record gives the
  // member count twice, the directory's size, and its offset, which is the full size of the local
  // part.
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
  // vdrn holds the four save files, one of them 70000 bytes of a varied pattern, plus a subfolder
  // whose file must not be packed. vdrn1 is the empty unpack target. files maps each top-level
  // file to its bytes for comparison.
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

// The member names an unpack accepts in these tests.
const std::vector<std::string> SaveNames = {"vdrn.edb", "vdrn1.edb", "vdrn2.edb", "im01.edb"};

TEST_F(Archive, RoundTripGivesTheSameFilesAtTheTop) {
  // The link at the top of the folder is not packed, so the unpacked folder holds exactly the four
  // files. The source path is given with a backslash separator and still packs.
  fs::create_symlink(folder / "vdrn/im01.edb", folder / "vdrn/link");
  std::string save = folder / "game.sav";
  ASSERT_EQ(CompressToFile(folder.path() + "\\vdrn", save), 1);
  ASSERT_EQ(DecompressToFolder(save, folder / "vdrn1", SaveNames), 1);
  std::vector<std::string> expected;
  for (const auto& [name, bytes] : files) {
    expected.push_back(name);
    EXPECT_EQ(ReadTestFile(folder / ("vdrn1/" + name)), bytes) << name;
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderNames(folder / "vdrn1"), expected);
}

// After one good pack the file starts with PK. A missing source folder and a missing destination
// folder both fail, the earlier archive stays byte for byte the same, and no other file is left at
// the top.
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
  EXPECT_EQ(DecompressToFolder(folder / "e.sav", folder / "vdrn1", SaveNames), 1);
  EXPECT_TRUE(FolderNames(folder / "vdrn1").empty());
}

// A file that isn't a zip, a missing archive and a missing target folder are each refused, with
// nothing written.
TEST_F(Archive, UnpackRefusesWhatIsNoArchiveOrHasNoFolder) {
  WriteTestFile(folder / "junk.sav", "this is no archive at all");
  EXPECT_NE(DecompressToFolder(folder / "junk.sav", folder / "vdrn1", SaveNames), 1);
  EXPECT_NE(DecompressToFolder(folder / "missing.sav", folder / "vdrn1", SaveNames), 1);
  ASSERT_EQ(CompressToFile(folder / "vdrn", folder / "game.sav"), 1);
  EXPECT_NE(DecompressToFolder(folder / "game.sav", folder / "missing", SaveNames), 1);
  EXPECT_TRUE(FolderNames(folder / "vdrn1").empty());
}

// Unpacked, the folder holds the members and nothing beside them: a folder
// that holds anything already, a journal say, is not unpacked into.
TEST_F(Archive, UnpackTakesOnlyAnEmptyFolder) {
  ASSERT_EQ(CompressToFile(folder / "vdrn", folder / "game.sav"), 1);
  for (const std::string left : {"vdrn1.edb-journal", "vdrn.edb"}) {
    SCOPED_TRACE(left);
    const std::string file = folder / ("vdrn1/" + left);
    WriteTestFile(file, "left");
    EXPECT_NE(DecompressToFolder(folder / "game.sav", folder / "vdrn1", SaveNames), 1);
    EXPECT_EQ(FolderNames(folder / "vdrn1"), std::vector<std::string>{left});
    EXPECT_EQ(ReadTestFile(file), "left");
    fs::remove(file);
  }
  // A subfolder alone also makes the folder non-empty.
  fs::create_directory(folder / "vdrn1/sub");
  EXPECT_NE(DecompressToFolder(folder / "game.sav", folder / "vdrn1", SaveNames), 1);

  // An empty folder reached through a link, with or without a final
  // separator, is not the folder asked for.
  fs::create_directory(folder / "elsewhere");
  // A link to an empty folder is refused whether or not the path ends in a separator, and nothing
  // lands in the folder it points to.
  fs::create_directory_symlink(folder / "elsewhere", folder / "link");
  for (const std::string link : {"link", "link/"}) {
    EXPECT_NE(DecompressToFolder(folder / "game.sav", folder / link, SaveNames), 1) << link;
    EXPECT_TRUE(FolderNames(folder / "elsewhere").empty()) << link;
  }
}

// Damages the stored bytes of the archive's last member: its CRC no longer
// matches.
void DamageLastMember(const std::string& path, const std::string& bytes) {
  std::string archive = ReadTestFile(path);
  const size_t at = archive.rfind(bytes);
  ASSERT_NE(at, std::string::npos);
  // Flipping the low bit of one byte is enough. The member must be stored, not deflated, for its
  // bytes to be found as they are.
  archive[at] ^= 1;
  WriteTestFile(path, archive);
}

TEST_F(Archive, HostileArchivesWriteNothing) {
  // big is one byte over 4 MiB. Three members of 1.5 MiB make 4.5 MiB in all.
  const std::string big(4 * 1024 * 1024 + 1, '\0');
  const std::string large(1536 * 1024, '\0');
  // Few members, but a directory larger than any save.
  std::vector<Member> longNames;
  // Forty names of about 60000 bytes each appear in both the local headers and the central
  // directory, so the file passes 4 MiB while every member is empty.
  for (int i = 0; i < 40; ++i) longNames.push_back({std::to_string(i) + std::string(60000, 'n'), ""});
  struct Case {
    const char* what;
    std::vector<Member> members;
  } cases[] = {
      {"parent folder", {{"vdrn.edb", "ok"}, {"../evil", "x"}}},
      {"deeper parent", {{"a/../../evil", "x"}}},
      {"backslash parent", {{"..\\evil", "x"}}},
      {"absolute path", {{folder / "evil", "x"}}},
      {"folder part", {{"sub/vdrn.edb", "x"}}},
      {"dot dot", {{"..", "x"}}},
      {"folder member", {{"vdrn.edb/", ""}}},
      {"link", {{"im01.edb", (folder / "outside").c_str(), S_IFLNK | 0777}}},
      {"a journal beside its table", {{"vdrn.edb", "ok"}, {"vdrn.edb-journal", "x"}}},
      {"a log beside the cards", {{"im01.edb", "ok"}, {"im01.edb-wal", "x"}}},
      {"another name", {{"vdrn.edb", "ok"}, {"readme.txt", "x"}}},
      {"a name in other case", {{"Im01.edb", "x"}}},
      {"a 300-byte name last", {{"vdrn.edb", "ok"}, {"vdrn1.edb", "ok"}, {std::string(300, 'n'), "x"}}},
      {"member over 4 MiB", {{"vdrn.edb", big}}},
      {"over 4 MiB in all", {{"vdrn.edb", large}, {"vdrn1.edb", large}, {"vdrn2.edb", large}}},
      {"five members", {{"vdrn.edb", ""}, {"vdrn1.edb", ""}, {"vdrn2.edb", ""}, {"im01.edb", ""}, {"x", ""}}},
      {"an archive file over 4 MiB", longNames},
  };
  // Each case rewrites hostile.sav and checks both that vdrn1 stays empty and that nothing was
  // written beside the archive.
  for (const Case& c : cases) {
    std::string save = folder / "hostile.sav";
    MakeArchive(save, c.members);
    EXPECT_NE(DecompressToFolder(save, folder / "vdrn1", SaveNames), 1) << c.what;
    EXPECT_TRUE(FolderNames(folder / "vdrn1").empty()) << c.what;
    EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"hostile.sav", "vdrn", "vdrn1"})) << c.what;
  }
  // One name twice: the second would overwrite what the first gave.
  const std::string twice = folder / "twice.sav";
  WriteTestFile(twice, EmptyMembersArchive({"vdrn.edb", "im01.edb", "vdrn.edb"}));
  EXPECT_NE(DecompressToFolder(twice, folder / "vdrn1", SaveNames), 1);
  EXPECT_TRUE(FolderNames(folder / "vdrn1").empty());
}

// Good members first and a bad one last: nothing of the good ones is left.
TEST_F(Archive, ADamagedLastMemberLeavesNothingUnpacked) {
  const std::string save = folder / "damaged.sav";
  const std::string last = "the cards of this save, a few bytes long";
  const std::vector<Member> members = {{"vdrn.edb", "state"}, {"vdrn1.edb", "market"}, {"im01.edb", last}};
  int error = 0;
  zip_t* zip = zip_open(save.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  for (const Member& m : members) {
    zip_int64_t i = zip_file_add(zip, m.name.c_str(), zip_source_buffer(zip, m.bytes.data(), m.bytes.size(), 0), 0);
    ASSERT_GE(i, 0);
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
  }
  ASSERT_EQ(zip_close(zip), 0);
  // The same members unpack while undamaged, so the later refusal comes from the damage alone;
  // vdrn1 is then emptied again.
  ASSERT_EQ(DecompressToFolder(save, folder / "vdrn1", SaveNames), 1);
  fs::remove_all(folder / "vdrn1");
  fs::create_directory(folder / "vdrn1");

  DamageLastMember(save, last);
  EXPECT_NE(DecompressToFolder(save, folder / "vdrn1", SaveNames), 1);
  EXPECT_TRUE(FolderNames(folder / "vdrn1").empty());

  // Encrypted, where this libzip can encrypt.
  zip = zip_open(save.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  for (const Member& m : members)
    ASSERT_GE(zip_file_add(zip, m.name.c_str(), zip_source_buffer(zip, m.bytes.data(), m.bytes.size(), 0), 0), 0);
  // Index 2 is im01.edb, the last member. The encrypted check runs only when this libzip accepts
  // AES-256.
  const bool encrypted = zip_file_set_encryption(zip, 2, ZIP_EM_AES_256, "secret") == 0;
  ASSERT_EQ(zip_close(zip), 0);
  if (encrypted) {
    EXPECT_NE(DecompressToFolder(save, folder / "vdrn1", SaveNames), 1);
    EXPECT_TRUE(FolderNames(folder / "vdrn1").empty());
  }
}

// 902 KB of 10,000 empty members: refused before anything is written.
TEST_F(Archive, TenThousandEmptyMembersAreRefused) {
  const std::string save = folder / "many.sav";
  const std::vector<std::string> names = {"m0", "m1", "m2", "m3"};
  std::vector<std::string> many;
  for (int i = 0; i < 10000; ++i) many.push_back("m" + std::to_string(i));
  WriteTestFile(save, EmptyMembersArchive(many));
  // The 10,000 names are checked against a list of four. The same builder with just those four
  // names unpacks below, so the refusal comes from the count and not from the hand-made form.
  ASSERT_GT(ReadTestFile(save).size(), 800000u);
  EXPECT_NE(DecompressToFolder(save, folder / "vdrn1", names), 1);
  EXPECT_TRUE(FolderNames(folder / "vdrn1").empty());
  // The same hand-made form with a save's count of members unpacks.
  WriteTestFile(save, EmptyMembersArchive(names));
  EXPECT_EQ(DecompressToFolder(save, folder / "vdrn1", names), 1);
  EXPECT_EQ(FolderNames(folder / "vdrn1"), names);
}

// A save is four members of a few tens of KB; there is room for 4 MiB in all.
TEST_F(Archive, TheNamedMembersUpToFourMiBInAllUnpack) {
  std::vector<Member> members;
  for (int i = 0; i < 3; ++i) members.push_back({SaveNames[static_cast<size_t>(i)], std::string(1000, 'a')});
  // Three members of 1000 bytes plus one of 4 MiB less 3000 bytes make exactly 4194304 bytes, so a
  // total equal to 4 MiB is accepted.
  members.push_back({"im01.edb", std::string(4 * 1024 * 1024 - 3 * 1000, 'b')});
  MakeArchive(folder / "full.sav", members);
  ASSERT_EQ(DecompressToFolder(folder / "full.sav", folder / "vdrn1", SaveNames), 1);
  EXPECT_EQ(FolderNames(folder / "vdrn1").size(), 4u);
  EXPECT_EQ(ReadTestFile(folder / "vdrn1/im01.edb"), members.back().bytes);
}

}  // namespace
