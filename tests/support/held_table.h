#pragma once
// A table file held under an exclusive lock by another program: the sqlite3
// shell inside a transaction of its own, until this goes. No other copy of
// the game can hold it, one game running per program folder, but any
// program that opens the table can.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "child_program.h"

class HeldByAnotherProgram {
 public:
  explicit HeldByAnotherProgram(const std::string& file) : shell_({"sqlite3", "-bail", file}), file_(file) {
    // The shell waits for a lock of the test's own look below.
    shell_.Write(".timeout 60000\nBEGIN EXCLUSIVE;\n");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(held_ = Locked()) && shell_.Running() && std::chrono::steady_clock::now() < end) usleep(2000);
  }
  ~HeldByAnotherProgram() {
    shell_.Write("ROLLBACK;\n");
    shell_.CloseInput();
    if (!shell_.Finish(std::chrono::seconds(60))) shell_.Kill();
  }
  HeldByAnotherProgram(const HeldByAnotherProgram&) = delete;
  HeldByAnotherProgram& operator=(const HeldByAnotherProgram&) = delete;

  // The lock was seen taken.
  bool Held() const { return held_; }

 private:
  // Even a reader is kept out.
  bool Locked() const {
    sqlite3* db = nullptr;
    bool busy = false;
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
      busy = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_BUSY;
    sqlite3_close(db);
    return busy;
  }

  ChildProgram shell_;
  std::string file_;
  bool held_ = false;
};
