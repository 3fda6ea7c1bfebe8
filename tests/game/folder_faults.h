#pragma once
// A program folder that cannot be written: read-only, or on a full or small disk.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// Root passes every permission check while the capability that overrides
// them is in force; out of force, it meets a read-only folder as anyone does.
// For anyone else this changes nothing.
class FolderModesObeyed {
 public:
  FolderModesObeyed() {
    syscall(SYS_capget, &header_, saved_);
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    syscall(SYS_capset, &header_, lowered);
  }
  ~FolderModesObeyed() { syscall(SYS_capset, &header_, saved_); }
  FolderModesObeyed(const FolderModesObeyed&) = delete;
  FolderModesObeyed& operator=(const FolderModesObeyed&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
};

// The file or folder has the mode while this lives, and the player meets
// it as its owner does; then it has its own mode again.
class ModeWhile {
 public:
  ModeWhile(std::string path, mode_t mode) : path_(std::move(path)) {
    struct stat st;
    if (stat(path_.c_str(), &st) == 0) mode_ = st.st_mode & 07777;
    EXPECT_EQ(chmod(path_.c_str(), mode), 0) << path_;
  }
  ~ModeWhile() { chmod(path_.c_str(), mode_); }
  ModeWhile(const ModeWhile&) = delete;
  ModeWhile& operator=(const ModeWhile&) = delete;

 private:
  FolderModesObeyed obeyed_;
  std::string path_;
  mode_t mode_ = 0700;
};

// Nothing can be added to the folder or removed from it while this lives;
// its files keep their own modes.
class ReadOnlyFolder : public ModeWhile {
 public:
  explicit ReadOnlyFolder(const std::string& path) : ModeWhile(path, 0555) {
    EXPECT_FALSE(std::ofstream(path + "/probe")) << "the folder must be read-only for this test";
  }
};

// Nothing in the file or folder can be read, listed or searched while this
// lives: it keeps its bytes, but the player cannot get at them.
class LockedOut : public ModeWhile {
 public:
  explicit LockedOut(const std::string& path) : ModeWhile(path, 0) {}
};

// The folder's contents moved onto a small memory disk mounted over it while
// this lives: what needs more room than the disk has left cannot be written.
// Unmounting gives the folder back as it was.
class SmallDisk {
 public:
  SmallDisk(std::string path, const std::string& size) : path_(std::move(path)) {
    namespace fs = std::filesystem;
    while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
    const std::string staging = path_ + ".before-small";
    fs::copy(path_, staging, fs::copy_options::recursive);
    mounted_ = mount("brevast-small", path_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    EXPECT_TRUE(mounted_) << "mounting a memory disk over " << path_ << ": " << strerror(errno);
    if (mounted_) {
      fs::copy(staging, path_, fs::copy_options::recursive);
      // The current folder stood on the folder hidden by the disk.
      if (fs::current_path() == path_) chdir(path_.c_str());
    }
    fs::remove_all(staging);
  }
  ~SmallDisk() {
    if (!mounted_) return;
    const bool inside = std::filesystem::current_path() == path_;
    if (inside) chdir("/");
    umount2(path_.c_str(), MNT_DETACH);
    if (inside) chdir(path_.c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  const std::string& Path() const { return path_; }
  bool Mounted() const { return mounted_; }

 private:
  std::string path_;
  bool mounted_ = false;
};

// The folder on a small memory disk filled to the last byte: files can be
// read, and even created empty, but no byte can be added.
class FullFolder {
 public:
  explicit FullFolder(const std::string& path) : disk_(path, "2m") {
    if (disk_.Mounted()) Fill();
    EXPECT_FALSE(std::ofstream(path + "/probe") << std::string(4096, 'x') << std::flush)
        << "the folder must be full for this test";
  }

 private:
  void Fill() {
    std::FILE* filler = std::fopen((disk_.Path() + "/filler").c_str(), "wb");
    if (!filler) return;
    std::setvbuf(filler, nullptr, _IONBF, 0);
    const std::vector<char> block(4096, 'f');
    size_t n = 4096;
    // Block by block, then byte by byte for what is left of a block.
    while (n > 0) {
      if (std::fwrite(block.data(), 1, n, filler) != n) n /= 2;
    }
    std::fclose(filler);
  }

  SmallDisk disk_;
};

enum class Unwritable { ReadOnly, Full };
inline const Unwritable EveryUnwritable[] = {Unwritable::ReadOnly, Unwritable::Full};
inline const char* Describe(Unwritable how) { return how == Unwritable::ReadOnly ? "read-only" : "full"; }

// The folder made unwritable one way or the other while this lives.
class UnwritableFolder {
 public:
  UnwritableFolder(const std::string& path, Unwritable how) {
    if (how == Unwritable::ReadOnly) {
      readOnly_.emplace(path);
    } else {
      full_.emplace(path);
    }
  }

 private:
  std::optional<ReadOnlyFolder> readOnly_;
  std::optional<FullFolder> full_;
};
