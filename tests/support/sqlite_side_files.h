#pragma once
// Files SQLite reads beside a table file, crafted: a hot rollback journal and
// a WAL log. A save must never let them act.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace sqlite_side_files {

inline void PutBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

}  // namespace sqlite_side_files

// A rollback journal that SQLite plays back into its table of 4096-byte pages
// on the next open: it sets the table's size to `pages` pages and, when
// `super` is given, names that file as its super-journal, which the playback
// then opens, reads and deletes.
inline std::string HotJournal(uint32_t pages, const std::string& super = "") {
  using sqlite_side_files::PutBigEndian;
  const std::string magic = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
  std::string journal = magic;
  for (uint32_t v : {0u, 0u, pages, 512u, 4096u}) PutBigEndian(journal, v);
  journal.resize(512, '\0');
  if (super.empty()) return journal;
  PutBigEndian(journal, (1u << 30) / 4096 + 1);  // the lock-byte page
  journal += super;
  PutBigEndian(journal, static_cast<uint32_t>(super.size()));
  uint32_t sum = 0;
  for (unsigned char c : super) sum += c;
  PutBigEndian(journal, sum);
  return journal + magic;
}

// The rollback journal a crash leaves in the middle of a write that took a
// table of 4096-byte pages from `before` to `after`: it holds every page the
// write changed as it was, and SQLite plays it back on the next open.
inline std::string CrashJournal(const std::string& before, const std::string& after) {
  using sqlite_side_files::PutBigEndian;
  constexpr uint32_t page = 4096, nonce = 0x5eed;
  std::string records;
  uint32_t count = 0;
  for (size_t at = 0; at < before.size(); at += page) {
    const std::string old = before.substr(at, page);
    if (after.compare(at, page, old) == 0) continue;
    PutBigEndian(records, static_cast<uint32_t>(at / page + 1));
    records += old;
    uint32_t sum = nonce;
    for (int i = static_cast<int>(page) - 200; i > 0; i -= 200)
      sum += static_cast<unsigned char>(old[static_cast<size_t>(i)]);
    PutBigEndian(records, sum);
    ++count;
  }
  std::string journal = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
  for (uint32_t v : {count, nonce, static_cast<uint32_t>(before.size() / page), 512u, page}) PutBigEndian(journal, v);
  journal.resize(512, '\0');
  return journal + records;
}

// Turns the table file to WAL mode; a non-empty `change` is left in the log
// "<table>-wal" beside it, not in the table. False when SQLite refuses.
inline bool ToWalMode(const std::string& table, const std::string& change) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(table.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok && !change.empty()) {
    // The log is copied before the close would fold it into the table.
    ok = sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_exec(db, change.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    std::error_code error;
    ok = ok && std::filesystem::copy_file(table + "-wal", table + "-wal.kept", error);
  }
  sqlite3_close(db);
  if (ok && !change.empty()) std::filesystem::rename(table + "-wal.kept", table + "-wal");
  return ok;
}
