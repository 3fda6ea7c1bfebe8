// The step that puts the shipped data into the program folder: the game's
// own files are refreshed, the player's rich list and settings are kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

#include "media.h"

namespace fs = std::filesystem;

namespace {

// Creates the parent folders first so nested paths such as dat/md.edb can be written. Binary mode
// keeps the bytes exactly as given.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Runs CMake in script mode with the three folders passed as -D definitions. The result is
// std::system's status, and the tests require 0.
int RunInstall(const fs::path& data, const fs::path& tables, const fs::path& program) {
  std::string command = std::string("\"") + BREVAST_CMAKE_COMMAND + "\" -DDATA_DIR=" + data.string() +
                        " -DTABLE_DIR=" + tables.string() + " -DPROGRAM_DIR=" + program.string() + " -P \"" +
                        BREVAST_INSTALL_SCRIPT + "\"";
  return std::system(command.c_str());
}

// Each process gets its own folder under the test temp directory, and it is wiped before and after
// each test, so runs do not see each other's files.
class DataInstall : public testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(testing::TempDir()) / ("data_install_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Lays out the sources the script reads: settings and sounds under data/, and the tables under
    // tables/.
    Write(root / "data/install.ini", "shipped settings");
    Write(root / "data/snd/bs01.wav", "new travel sound");
    Write(root / "tables/md.edb", "new goods");
    Write(root / "tables/Card.edb", "new cards");
    Write(root / "tables/top.edb", "shipped rich list");
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

// With no program folder yet, the tables end up under dat/ except top.edb, which sits at the top
// with install.ini, and an empty save/ folder is created.
TEST_F(DataInstall, FreshFolderGetsEverything) {
  fs::path program = root / "program";
  ASSERT_EQ(RunInstall(root / "data", root / "tables", program), 0);
  EXPECT_EQ(ReadWholeFile((program / "dat/md.edb").string()), "new goods");
  EXPECT_EQ(ReadWholeFile((program / "dat/Card.edb").string()), "new cards");
  EXPECT_EQ(ReadWholeFile((program / "snd/bs01.wav").string()), "new travel sound");
  EXPECT_EQ(ReadWholeFile((program / "top.edb").string()), "shipped rich list");
  EXPECT_EQ(ReadWholeFile((program / "install.ini").string()), "shipped settings");
  EXPECT_TRUE(fs::is_directory(program / "save"));
}

// Files already present stand in for an earlier install: goods and sounds must be replaced, while
// the rich list, the settings and a file unknown to the installer must survive unchanged.
TEST_F(DataInstall, RefreshesGameDataButKeepsThePlayersFiles) {
  fs::path program = root / "program";
  Write(program / "dat/md.edb", "old goods");
  Write(program / "snd/bs01.wav", "old travel sound");
  Write(program / "top.edb", "the player's rich list");
  Write(program / "install.ini", "the player's settings");
  Write(program / "dat/Im01.edb", "the player's cards");
  ASSERT_EQ(RunInstall(root / "data", root / "tables", program), 0);
  EXPECT_EQ(ReadWholeFile((program / "dat/md.edb").string()), "new goods");
  EXPECT_EQ(ReadWholeFile((program / "snd/bs01.wav").string()), "new travel sound");
  EXPECT_EQ(ReadWholeFile((program / "top.edb").string()), "the player's rich list");
  EXPECT_EQ(ReadWholeFile((program / "install.ini").string()), "the player's settings");
  EXPECT_EQ(ReadWholeFile((program / "dat/Im01.edb").string()), "the player's cards");
}

}  // namespace
