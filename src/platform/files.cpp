#include "files.h"

#include "machine.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>

namespace {

std::string Parent(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A write's temporary sibling is "<name>.brevast-XXXXXX": a pattern no other
// program uses, so cleaning up never takes someone else's file.
constexpr char kSiblingMark[] = ".brevast-";
// The letters and digits mkstemp and mkdtemp put in place of "XXXXXX".
constexpr size_t kRandomLength = 6;
// Another copy's cleanup may take a fresh file or folder in the moment
// before it is locked: then another name is tried.
constexpr int kFreshNameAttempts = 100;

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// From `from` on, the name is the random part of a name made from a pattern.
bool IsRandomTail(const std::string& name, size_t from) {
  return name.size() == from + kRandomLength &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(from), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

bool IsSiblingOf(const std::string& name, const std::string& prefix) {
  return name.compare(0, prefix.size(), prefix) == 0 && IsRandomTail(name, prefix.size());
}

// A work folder's name: lower-case letters and "-", then the random part.
bool IsWorkFolderName(const std::string& name) {
  if (name.size() < kRandomLength + 2) return false;
  const size_t dash = name.size() - kRandomLength - 1;
  return name[dash] == '-' && std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dash),
                                          [](char c) { return c >= 'a' && c <= 'z'; }) &&
         IsRandomTail(name, dash + 1);
}

// Removes what the open folder holds, then the entry `name` in `parent`.
// Links are removed as links; nothing outside the folder is touched.
bool RemoveTreeAt(int parent, const char* name) {
  int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return unlinkat(parent, name, 0) == 0;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return false;
  }
  bool ok = true;
  while (dirent* entry = readdir(dir)) {
    std::string child = entry->d_name;
    if (child == "." || child == "..") continue;
    struct stat st;
    if (fstatat(fd, child.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      ok = false;
      continue;
    }
    if (S_ISDIR(st.st_mode))
      ok = RemoveTreeAt(fd, child.c_str()) && ok;
    else
      ok = unlinkat(fd, child.c_str(), 0) == 0 && ok;
  }
  closedir(dir);
  return unlinkat(parent, name, AT_REMOVEDIR) == 0 && ok;
}

// Removes the entries of the folder whose names pass the test, when they
// are this user's own files (or folders) and no one holds them locked: a
// writer holds its file, a save or load its work folder, so one that can be
// locked is what a killed run left behind. A link is never followed, nor
// removed.
void RemoveUnheld(const std::string& path, const std::function<bool(const std::string&)>& named, bool folders) {
  DIR* dir = opendir(path.c_str());
  if (!dir) return;
  const int folder = dirfd(dir);
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (!named(name)) continue;
    const int fd = openat(folder, name.c_str(),
                          O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (folders ? O_DIRECTORY : O_NONBLOCK));
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && (folders ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) && st.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0) {
      RemoveTreeAt(folder, name.c_str());
    }
    close(fd);
  }
  closedir(dir);
}

// Removes what a killed write of this target left behind.
void RemoveStaleSiblings(const std::string& target) {
  const std::string prefix = BaseName(target) + kSiblingMark;
  RemoveUnheld(Parent(target), [&](const std::string& name) { return IsSiblingOf(name, prefix); }, false);
}

// Writes a new file beside the target and renames it over the target, so a
// crash or a failed write leaves the old file whole.
bool ReplaceAtomically(const std::string& target, const std::function<bool(int fd)>& fill) {
  RemoveStaleSiblings(target);
  std::string temp;
  int fd = -1;
  // Another copy's cleanup may take the new sibling before it is locked; a
  // sibling still there once locked stays until the rename.
  for (int attempt = 0; fd < 0 && attempt < kFreshNameAttempts; ++attempt) {
    temp = target + kSiblingMark + std::string(kRandomLength, 'X');
    fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX) != 0) {
      unlink(temp.c_str());
      close(fd);
      return false;
    }
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_nlink > 0) break;
    close(fd);
    fd = -1;
  }
  if (fd < 0) return false;
  mode_t mode;
  struct stat old;
  if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  // The lock is held until the rename is done: the sibling is not stale
  // while we write it.
  bool ok = fchmod(fd, mode) == 0 && fill(fd) && fsync(fd) == 0 && rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  ok = close(fd) == 0 && ok;
  if (ok) {
    int dir = open(Parent(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
  }
  return ok;
}


// The private folder chosen for this run.
std::string& ChosenFolder() {
  static std::string folder;
  return folder;
}

// The private folder made for this run alone, and the process that made
// it: a child forked from the run leaves it to its parent.
struct RunFolder {
  std::string path;
  pid_t maker = 0;
};

RunFolder& MadeForThisRun() {
  static RunFolder made;
  return made;
}

// The private folder: made if missing, and accepted only when it is a real
// folder of this user that no one else can enter.
bool IsPrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 0077) == 0;
}

std::string PrivateTemporaryFolder() {
  std::string& folder = ChosenFolder();
  if (!folder.empty() && IsPrivateFolder(folder)) return folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/') {
    std::string candidate = std::string(runtime) + "/brevast";
    if (IsPrivateFolder(candidate)) return folder = candidate;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp == '/' ? tmp : "/tmp";
  std::string candidate = base + "/brevast-" + std::to_string(geteuid());
  if (IsPrivateFolder(candidate)) return folder = candidate;
  // Someone else holds the usual name: take a fresh one no one can predict,
  // for this run alone.
  std::string pattern = base + "/brevast-" + std::to_string(geteuid()) + "-XXXXXX";
  if (!mkdtemp(pattern.data())) return "";
  MadeForThisRun() = {pattern, getpid()};
  static const bool removedAtExit = std::atexit(RemoveRunTemporaryFolder) == 0;
  static_cast<void>(removedAtExit);
  return folder = pattern;
}

}  // namespace

std::string NativePath(const std::string& path) {
  std::string out = path;
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string Machine::ProgramFolder() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return CurrentDirectory();
  return Parent(std::string(buffer, static_cast<size_t>(n)));
}

std::string Machine::TemporaryFolder() { return PrivateTemporaryFolder(); }

std::string RunDirectory() { return CurrentMachine().ProgramFolder(); }

std::string SpecialFolderPath(int which) {
  if (which != SpecialFolderTemporary) return "";
  std::string folder = CurrentMachine().TemporaryFolder();
  if (folder.empty()) return "";
  return folder.back() == '/' ? folder : folder + "/";
}


bool FileExists(const std::string& path) {
  struct stat st;
  return stat(NativePath(path).c_str(), &st) == 0;
}

bool FileMissing(const std::string& path) {
  struct stat st;
  return stat(NativePath(path).c_str(), &st) != 0 && errno == ENOENT;
}

bool FileReadable(const std::string& path) {
  const int fd = open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  close(fd);
  return true;
}

std::string ReadFileBytes(const std::string& path) {
  std::string out;
  int fd = open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return out;
}

bool CopyFile(const std::string& from, const std::string& to) {
  int source = open(NativePath(from).c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return false;
  bool ok = ReplaceAtomically(NativePath(to), [source](int fd) {
    char buffer[65536];
    for (;;) {
      ssize_t n = read(source, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) return true;
      if (!WriteAll(fd, buffer, static_cast<size_t>(n))) return false;
    }
  });
  close(source);
  return ok;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  return ReplaceAtomically(NativePath(path),
                           [&bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); });
}

bool DeleteFile(const std::string& path) { return unlink(NativePath(path).c_str()) == 0; }

bool CreateDirectory(const std::string& path) {
  std::string p = NativePath(path);
  if (mkdir(p.c_str(), 0777) == 0) return true;
  struct stat st;
  return errno == EEXIST && stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveDirectory(const std::string& path) {
  std::string p = NativePath(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  struct stat st;
  // A link in place of the folder is left alone: it is not this folder.
  if (lstat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  size_t slash = p.find_last_of('/');
  std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
  std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  int fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = RemoveTreeAt(fd, name.c_str());
  close(fd);
  return ok;
}

bool SetCurrentDirectory(const std::string& path) { return chdir(NativePath(path).c_str()) == 0; }

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

WorkFolder::WorkFolder(const std::string& prefix) {
  const std::string temporary = SpecialFolderPath(SpecialFolderTemporary);
  if (temporary.empty()) return;
  // Those a killed run left.
  RemoveUnheld(temporary, IsWorkFolderName, true);
  for (int attempt = 0; path_.empty() && attempt < kFreshNameAttempts; ++attempt) {
    // mkdtemp makes the folder itself, private, and fails on any name taken.
    std::string pattern = temporary + prefix + std::string(kRandomLength, 'X');
    if (!mkdtemp(pattern.data())) return;
    const int fd = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      rmdir(pattern.c_str());
      continue;
    }
    // Where nothing can be locked (NFS), no other copy's cleanup can lock it
    // either, and it stays. A folder still there once locked stays too.
    flock(fd, LOCK_EX);
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_nlink > 0) {
      path_ = pattern;
      held_ = fd;
    } else {
      close(fd);
    }
  }
}

WorkFolder::~WorkFolder() {
  // Removed before it is let go: no one else's cleanup meets it half gone.
  if (!path_.empty()) RemoveDirectory(path_);
  if (held_ >= 0) close(held_);
}

void RemoveRunTemporaryFolder() {
  RunFolder& made = MadeForThisRun();
  if (made.path.empty() || made.maker != getpid()) return;
  RemoveDirectory(made.path);
  if (ChosenFolder() == made.path) ChosenFolder().clear();
  made.path.clear();
}

bool ClaimProgramFolder() {
  // The folder itself is locked, opened only for reading: no file is made
  // and none is needed. The system lets go when the process ends.
  static int held = -1;
  if (held >= 0) close(held);
  held = open(NativePath(RunDirectory()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened, or locked (NFS locks only what is open
  // for writing), is claimed by no copy: each starts unguarded rather than
  // none at all.
  if (held < 0) return true;
  if (flock(held, LOCK_EX | LOCK_NB) == 0) return true;
  const bool taken = errno == EWOULDBLOCK;
  close(held);
  held = -1;
  return !taken;
}
