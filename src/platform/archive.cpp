#include "archive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>
#include <vector>

#include "files.h"

namespace {

// A save's members are a few tens of KB; anything far beyond is no save and
// must not keep the game busy unpacking it.
constexpr zip_uint64_t kMaxTotal = 4ull << 20;

// The bytes of an archive with no members.
const char kEmptyArchive[22] = {'P', 'K', 5, 6};

std::vector<std::string> RegularFiles(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    struct stat st;
    std::string name = entry->d_name;
    if (lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// The folder itself, opened without following a link: a folder of this user
// with nothing in it, not even a link or a folder. -1 for anything else.
int OpenEmptyOwnFolder(std::string folder) {
  // A final separator would have the link followed.
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  bool empty = false;
  // Listed through a copy of the descriptor: closedir closes the one it has.
  const int copy = fstat(fd, &st) == 0 && st.st_uid == geteuid() ? dup(fd) : -1;
  if (DIR* dir = copy >= 0 ? fdopendir(copy) : nullptr) {
    empty = true;
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") empty = false;
    }
    closedir(dir);
  } else if (copy >= 0) {
    close(copy);
  }
  if (empty) return fd;
  close(fd);
  return -1;
}

// Reads the finished archive out of libzip's memory source.
bool TakeBytes(zip_source_t* source, std::string& out) {
  zip_stat_t st;
  if (zip_source_stat(source, &st) != 0 || zip_source_open(source) != 0) return false;
  out.resize(static_cast<size_t>(st.size));
  zip_int64_t n = zip_source_read(source, out.data(), st.size);
  zip_source_close(source);
  return n == static_cast<zip_int64_t>(st.size);
}

bool IsRegularMember(zip_t* zip, zip_uint64_t i) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(zip, i, 0, &system, &attributes) != 0) return false;
  if (system != ZIP_OPSYS_UNIX) return true;
  mode_t mode = attributes >> 16;
  return (mode & S_IFMT) == 0 || S_ISREG(mode);
}

bool ReadMember(zip_t* zip, zip_uint64_t i, zip_uint64_t size, std::string& out) {
  zip_file_t* file = zip_fopen_index(zip, i, 0);
  if (!file) return false;
  out.resize(static_cast<size_t>(size));
  zip_int64_t n = size ? zip_fread(file, out.data(), size) : 0;
  // One byte more than declared means the member lies about its size.
  char extra;
  bool ok = n == static_cast<zip_int64_t>(size) && zip_fread(file, &extra, 1) == 0;
  zip_fclose(file);
  return ok;
}

// The unpacking folder is scratch: a plain write, without the cost of making
// each member durable.
bool WriteMember(int folder, const std::string& name, const std::string& bytes) {
  int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const char* data = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  while (ok && left > 0) {
    ssize_t n = write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) {
      data += n;
      left -= static_cast<size_t>(n);
    }
  }
  return close(fd) == 0 && ok;
}

}  // namespace

int CompressToFile(const std::string& folder, const std::string& archive) {
  std::string from = NativePath(folder);
  struct stat st;
  if (stat(from.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
  std::vector<std::string> names = RegularFiles(from);
  if (names.empty()) return WriteFileBytes(archive, std::string(kEmptyArchive, sizeof kEmptyArchive)) ? 1 : 0;

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* zip = memory ? zip_open_from_source(memory, ZIP_TRUNCATE, &error) : nullptr;
  zip_error_fini(&error);
  if (!zip) {
    zip_source_free(memory);
    return 0;
  }
  zip_source_keep(memory);
  // The files' bytes stay here until zip_close has packed them.
  std::vector<std::string> contents;
  contents.reserve(names.size());
  bool ok = true;
  for (const std::string& name : names) {
    // Read now, so a file that cannot be read fails the pack, not the write.
    std::string path = from + "/" + name;
    if (stat(path.c_str(), &st) != 0) {
      ok = false;
      break;
    }
    contents.push_back(ReadFileBytes(path));
    const std::string& bytes = contents.back();
    if (bytes.size() != static_cast<size_t>(st.st_size)) {
      ok = false;
      break;
    }
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (!source || zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(source);
      ok = false;
      break;
    }
  }
  bool packed = ok && zip_close(zip) == 0;
  if (!packed) zip_discard(zip);  // a failed close leaves the archive open
  std::string bytes;
  ok = packed && TakeBytes(memory, bytes);
  zip_source_free(memory);
  return ok && WriteFileBytes(archive, bytes) ? 1 : 0;
}

int DecompressToFolder(const std::string& archive, const std::string& folder, const std::vector<std::string>& names) {
  // Members are written inside the folder opened here, so a link put in
  // its place, then or later, never sends them elsewhere.
  const int to = OpenEmptyOwnFolder(NativePath(folder));
  if (to < 0) return 0;
  // A file larger than a save may unpack to is refused before its directory
  // is read: a directory of many long names alone would take long to parse.
  struct stat as;
  int error = 0;
  zip_t* zip = stat(NativePath(archive).c_str(), &as) == 0 && static_cast<zip_uint64_t>(as.st_size) <= kMaxTotal
                   ? zip_open(NativePath(archive).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error)
                   : nullptr;
  if (!zip) {
    close(to);
    return 0;
  }
  // Every member is checked and read before the first is written.
  zip_int64_t count = zip_get_num_entries(zip, 0);
  std::vector<std::pair<std::string, std::string>> members;
  std::set<std::string> seen;
  zip_uint64_t total = 0;
  bool ok = count >= 0 && count <= static_cast<zip_int64_t>(names.size());
  for (zip_int64_t i = 0; ok && i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t ms;
    zip_stat_init(&ms);
    ok = zip_stat_index(zip, index, 0, &ms) == 0 && (ms.valid & ZIP_STAT_NAME) && (ms.valid & ZIP_STAT_SIZE) &&
         std::find(names.begin(), names.end(), ms.name) != names.end() && seen.insert(ms.name).second &&
         IsRegularMember(zip, index) && ms.size <= kMaxTotal - total;
    if (!ok) break;
    total += ms.size;
    members.emplace_back(ms.name, std::string());
    ok = ReadMember(zip, index, ms.size, members.back().second);
  }
  zip_discard(zip);
  for (size_t i = 0; ok && i < members.size(); ++i) {
    if (WriteMember(to, members[i].first, members[i].second)) continue;
    for (size_t j = 0; j <= i; ++j) unlinkat(to, members[j].first.c_str(), 0);
    ok = false;
  }
  close(to);
  return ok ? 1 : 0;
}
