#pragma once
// Files and folders. Every path may use "\" as separator.
#include <string>

// "a\b\c" → "a/b/c".
std::string NativePath(const std::string& path);

// The program folder, without a trailing separator: the machine's.
std::string RunDirectory();

// A private temporary folder of this user (mode 0700, owned by the user, not
// a link), ending with a separator. Other numbers give "".
inline constexpr int SpecialFolderTemporary = 11;
std::string SpecialFolderPath(int which);

bool FileExists(const std::string& path);
// Only "no such file": a file that merely cannot be looked at is not missing.
bool FileMissing(const std::string& path);
// The file can be opened for reading.
bool FileReadable(const std::string& path);
std::string ReadFileBytes(const std::string& path);
// Both replace the target atomically: an interrupted write leaves the old
// file, and its temporary sibling "<name>.brevast-XXXXXX" is removed by the
// next write of that target.
bool CopyFile(const std::string& from, const std::string& to);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
// Removes the file, or the link itself; false when nothing was removed.
bool DeleteFile(const std::string& path);
bool CreateDirectory(const std::string& path);
// Removes the folder and what it holds; never follows a link out of it.
bool RemoveDirectory(const std::string& path);
bool SetCurrentDirectory(const std::string& path);
std::string CurrentDirectory();

// A folder of this run's alone, made afresh inside the private temporary
// folder under a name no one can foresee (never one that was there, never
// reached through a link), and removed with all it holds when this goes.
// It is held while it lives, by a lock the system drops with the process;
// making one first removes every work folder no one holds any more, which
// a killed run left behind.
class WorkFolder {
 public:
  // The name starts with `prefix`, lower-case letters and a "-", which tells
  // what the folder is for.
  explicit WorkFolder(const std::string& prefix);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  // Without a trailing separator; "" when no folder could be made.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int held_ = -1;
};

// Removes the private temporary folder when it was made for this run alone
// (the usual one being someone else's). The program calls it as it ends; a
// normal exit does too.
void RemoveRunTemporaryFolder();

// Claims the program folder for this process: false while another running
// copy of the game holds it. The claim needs no file and no right to write,
// and ends with the process however it ends; a new claim lets go of the
// last one. Where the folder cannot be locked, one this user cannot read or
// one on NFS, no copy holds it: every copy starts, and two copies of that
// folder are not kept apart.
bool ClaimProgramFolder();
