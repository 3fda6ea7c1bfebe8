#pragma once
// What every open of a table file shares: the trust it is given, the checks
// it passes and the step that makes it the current table.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "store_current.h"

struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
};

// Opens the file for the table; false, with nothing left open, when SQLite
// cannot.
bool OpenTableConnection(CurrentTable& t, const std::string& file);
// A table file may come from a saved game: its schema runs no code.
void Distrust(sqlite3* db);
// Carries this store's mark and its structure is whole.
bool IsWholeTableFile(sqlite3* db);
void MakeCurrent(std::unique_ptr<CurrentTable> t);

// Whether the statement's current row may be read as a record of these fields.
using RowCheck = bool (*)(sqlite3_stmt* row, const std::vector<FieldDescription>& fields);
// Reads every row of a record query (id, deleted, f1..fN) into the table;
// false on an error, or at the first row `accept` (when given) refuses.
bool ReadRecords(CurrentTable& t, sqlite3_stmt* q, RowCheck accept);
