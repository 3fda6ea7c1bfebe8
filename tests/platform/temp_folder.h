/*
 * Gives each test its own folder under the system temp directory, made by mkdtemp from a pattern
 * whose trailing XXXXXX it fills in. The destructor removes the whole tree and ignores errors. The
 * free helpers write and read whole files in binary mode and list a folder's names.
 */
#pragma once
// A fresh folder for one test, removed with what it holds afterwards.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brevast-test-XXXXXX").string();
    // mkdtemp rewrites the pattern's XXXXXX in place and returns it, so the buffer must be
    // writable.
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Copying is removed, since a copy would delete the same folder a second time.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // Joins with a forward slash, so names may hold subfolders such as "snd/bs01.wav".
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteTestFile(const std::string& path, const std::string& bytes) {
  // Binary mode writes bytes as given, with no newline translation. A failed open writes nothing
  // and reports nothing.
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadTestFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing or unreadable file reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  // File names only, from one level. Sorting gives a fixed order, since directory iteration order
  // is unspecified.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
