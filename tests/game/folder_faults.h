#pragma once
// Folders that refuse writes, for tests of what the game does when a write
// fails: one whose mode forbids writing, and one that is full.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

// A small memory file system mounted over the folder with what the folder
// held, then filled up to its last byte; unmounted again at the end, which
// brings back the folder as it was. Mounting needs root.
class FullFolder {
 public:
  explicit FullFolder(const std::string& folder) : folder_(folder) {
    namespace fs = std::filesystem;
    const std::string keep = folder + ".kept";
    fs::remove_all(keep);
    fs::copy(folder, keep, fs::copy_options::recursive);
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") == 0;
    if (!mounted_) return;
    fs::copy(keep, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove_all(keep);
    // Whole blocks first, then single bytes into what is left.
    const int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    static const char block[4096] = {};
    while (fd >= 0 && write(fd, block, sizeof block) > 0) {
    }
    while (fd >= 0 && write(fd, block, 1) == 1) {
    }
    if (fd >= 0) close(fd);
  }
  ~FullFolder() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  FullFolder(const FullFolder&) = delete;
  FullFolder& operator=(const FullFolder&) = delete;

 private:
  std::string folder_;
  bool mounted_ = false;
};
