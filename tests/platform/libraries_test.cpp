// The libraries loaded when first used: each loads by the name the build
// recorded, and a failed load tells the loader's own reason on stderr.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "archive.h"
#include "files.h"
#include "library_loader.h"
#include "loaded_libraries.h"
#include "temp_folder.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

struct Loaded {
  const char* library;
  const char* function;
};

void PrintTo(const Loaded& loaded, std::ostream* out) { *out << loaded.library; }

class RecordedLibrary : public ::testing::TestWithParam<Loaded> {};

TEST_P(RecordedLibrary, LoadsOnThisMachineWithItsFunctions) {
  const Loaded& l = GetParam();
  // A bare name, found by the loader's own search as on any machine.
  EXPECT_EQ(std::string(l.library).find('/'), std::string::npos) << l.library;
  void* library = dlopen(l.library, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  EXPECT_NE(dlsym(library, l.function), nullptr) << dlerror();

  CaptureStderr();
  library = LoadSharedLibrary(l.library);
  const bool found = library && LibraryFunction(library, l.function);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_TRUE(found);
}

INSTANTIATE_TEST_SUITE_P(Build, RecordedLibrary,
                         ::testing::Values(Loaded{ZipLibrary, "zip_open"}, Loaded{MixerLibrary, "Mix_OpenAudio"}),
                         [](const auto& info) { return std::string(info.param.function); });

// The reason the loader itself gives for the name.
std::string LoaderReason(const char* name) {
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  const char* reason = dlerror();
  return library || !reason ? "" : reason;
}

TEST(LibraryLoader, AFailedLoadTellsTheLoadersReason) {
  TempFolder folder;
  const std::string damaged = folder / "libdamaged.so.1";
  WriteTestFile(damaged, "not a library");
  for (const std::string& name : {std::string("libbrevast-missing.so.9"), damaged}) {
    SCOPED_TRACE(name);
    const std::string reason = LoaderReason(name.c_str());
    ASSERT_NE(reason, "");
    EXPECT_NE(reason.find(name), std::string::npos) << reason;
    CaptureStderr();
    EXPECT_EQ(LoadSharedLibrary(name.c_str()), nullptr);
    EXPECT_EQ(GetCapturedStderr(), reason + "\n");
  }
}

TEST(LibraryLoader, AMissingFunctionTellsTheLoadersReason) {
  void* library = dlopen(ZipLibrary, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  CaptureStderr();
  EXPECT_EQ(LibraryFunction(library, "zip_no_such_function"), nullptr);
  const std::string told = GetCapturedStderr();
  EXPECT_NE(told.find("zip_no_such_function"), std::string::npos) << told;
  EXPECT_EQ(told.back(), '\n');
}

// The folder where the loader finds the library on this machine, links
// followed.
std::string LibraryFolder(const char* name) {
  void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  link_map* map = nullptr;
  if (!library || dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map) return "";
  return std::filesystem::canonical(map->l_name).parent_path().string();
}

// The archive without libzip: a child of this test hides the library's folder
// under an empty one in a mount namespace of its own. Every call fails, and
// the reason is told once, not at every call.
TEST(LibraryLoader, WithoutLibzipArchivesFailAndTheReasonIsToldOnce) {
  TempFolder folder;
  CreateDirectory(folder / "game");
  WriteTestFile(folder / "game/a.txt", "a");
  if (const char* hidden = std::getenv("BREVAST_LIBZIP_HIDDEN")) {  // the child
    ASSERT_EQ(unshare(CLONE_NEWNS), 0) << std::strerror(errno);
    ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << std::strerror(errno);
    ASSERT_EQ(mount("empty", hidden, "tmpfs", MS_RDONLY, nullptr), 0) << std::strerror(errno);
    EXPECT_EQ(CompressToFile(folder / "game", folder / "a.zip"), 0);
    EXPECT_EQ(CompressToFile(folder / "game", folder / "b.zip"), 0);
    WriteTestFile(folder / "c.zip", "PK");
    EXPECT_EQ(DecompressToFolder(folder / "c.zip", folder / "game", {"a.txt"}), 0);
    EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"c.zip", "game"}));
    return;
  }
  const std::string library = LibraryFolder(ZipLibrary);
  ASSERT_NE(library, "");
  if (std::system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "no mount namespace for this user";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string told = folder / "stderr";
  const std::string command = "BREVAST_LIBZIP_HIDDEN='" + library + "' '" + self +
                              "' --gtest_filter=LibraryLoader.WithoutLibzipArchivesFailAndTheReasonIsToldOnce"
                              " >/dev/null 2>'" + told + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's checks failed";
  const std::string text = ReadTestFile(told);
  // The loader's own words, once.
  EXPECT_EQ(text, std::string(ZipLibrary) + ": cannot open shared object file: No such file or directory\n");
}

}  // namespace
