#pragma once
// The store's one current table: the open SQLite file and a copy of its
// fields and records, kept equal to the file by every write.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "store_sqlite.h"

struct CurrentTable {
  sqlite3* db = nullptr;
  std::string file;  // as opened, for run-time error reports
  std::vector<FieldDescription> fields;
  std::vector<int64_t> ids;  // record ids in file order
  std::vector<StoredRecord> records;
  size_t current = 0;  // index into records; records.size() past the end

  bool HasRecord() const { return current < records.size(); }
};

// The current table, or null when none is open.
CurrentTable* Current();
