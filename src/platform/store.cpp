/*
 * Keeps the one current table in a function-local slot and answers navigation, search and sorting
 * from its in-memory fields and records. An open goes through OpenTableConnection, Distrust, the
 * mark and quick_check tests, LoadFields and then LoadAllRecords, whose query is built from the
 * field count; only a table that passes every step is made current. The connection step closes any
 * current table first, so a failed open leaves none. OpenDatabaseCopy loads as OpenDatabase does,
 * then swaps the file connection for an in-memory copy. Moves only change the `current` index,
 * where records.size() means no current record.
 */
#include <algorithm>
#include <memory>
#include <numeric>

#include "files.h"
#include "runtime_error.h"
#include "store_current.h"
#include "store_open.h"
#include "store_schema.h"
#include "text.h"

namespace {

// Function-local static, built on first use; it owns the one current table that Current() reads.
std::unique_ptr<CurrentTable>& Slot() {
  static std::unique_ptr<CurrentTable> table;
  return table;
}

bool lastOpenBusy = false;

// Masking the extended code with 0xff keeps its primary code, so variants such as
// SQLITE_BUSY_SNAPSHOT count as busy too.
bool IsBusy(sqlite3* db) { return (sqlite3_extended_errcode(db) & 0xff) == SQLITE_BUSY; }

bool IsTableFile(sqlite3* db) {
  Statement id(db, "PRAGMA application_id");
  return id.s && sqlite3_step(id.s) == SQLITE_ROW && sqlite3_column_int(id.s, 0) == kTableApplicationId;
}

// A file whose structure is damaged (duplicate record ids and the like) would
// be read one way and written another.
bool IsWhole(sqlite3* db) {
  // The argument 1 limits the report to one row, which reads exactly "ok" when no problem is
  // found.
  Statement check(db, "PRAGMA quick_check(1)");
  if (!check.s || sqlite3_step(check.s) != SQLITE_ROW) return false;
  const unsigned char* verdict = sqlite3_column_text(check.s, 0);
  return verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok";
}

bool LoadFields(CurrentTable& t) {
  Statement q(t.db, "SELECT number, name, type, size FROM fields ORDER BY number");
  if (!q.s) return false;
  int rc;
  while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
    // Field numbers must run 1, 2, 3 without gap or repeat: rows numbered 1, 2, 4 fail at the
    // third, where 4 is not 3.
    if (sqlite3_column_int64(q.s, 0) != static_cast<int64_t>(t.fields.size() + 1)) return false;
    FieldDescription f;
    const unsigned char* name = sqlite3_column_text(q.s, 1);
    f.name = name ? reinterpret_cast<const char*>(name) : "";
    f.type = sqlite3_column_int(q.s, 2);
    f.size = sqlite3_column_int(q.s, 3);
    t.fields.push_back(std::move(f));
  }
  return rc == SQLITE_DONE;
}

bool LoadAllRecords(CurrentTable& t) {
  Statement q(t.db, SelectRecordsSql(t.fields.size()));
  return q.s && ReadRecords(t, q.s, nullptr);
}

}  // namespace

CurrentTable* Current() { return Slot().get(); }

bool ReadRecords(CurrentTable& t, sqlite3_stmt* q, RowCheck accept) {
  int rc;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    if (accept && !accept(q, t.fields)) return false;
    // Column 0 is the id and column 1 the deleted mark, so field i is read from column i + 2 with
    // its field's type.
    t.ids.push_back(sqlite3_column_int64(q, 0));
    StoredRecord r;
    r.deleted = sqlite3_column_int64(q, 1) != 0;
    r.values.reserve(t.fields.size());
    for (size_t i = 0; i < t.fields.size(); ++i)
      r.values.push_back(ColumnValue(q, static_cast<int>(i + 2), t.fields[i].type));
    t.records.push_back(std::move(r));
  }
  return rc == SQLITE_DONE;
}

// Turns on defensive mode, marks the schema untrusted and disables triggers and views, so the
// file's schema cannot run code as statements execute.
void Distrust(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

bool OpenTableConnection(CurrentTable& t, const std::string& file) {
  // Any current table is closed first, so after a failed open none is current.
  CloseDatabase();
  t.file = NativePath(file);
  // Opened read-only by SQLite itself when the file is write-protected.
  if (sqlite3_open_v2(t.file.c_str(), &t.db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(t.db, TableBusyTimeoutMs);
    return true;
  }
  sqlite3_close(t.db);
  t.db = nullptr;
  return false;
}

bool IsWholeTableFile(sqlite3* db) { return IsTableFile(db) && IsWhole(db); }

void MakeCurrent(std::unique_ptr<CurrentTable> t) { Slot() = std::move(t); }

int OpenDatabase(const std::string& file) {
  lastOpenBusy = false;
  auto t = std::make_unique<CurrentTable>();
  if (!OpenTableConnection(*t, file)) return 0;
  Distrust(t->db);
  // The checks stop at the first that fails; records load only from a marked, whole file.
  if (!IsWholeTableFile(t->db) || !LoadFields(*t) || !LoadAllRecords(*t)) {
    // Read before the close, while the handle still holds the error of the failed step.
    lastOpenBusy = IsBusy(t->db);
    sqlite3_close(t->db);
    return 0;
  }
  MakeCurrent(std::move(t));
  return 1;
}

int OpenDatabaseCopy(const std::string& file) {
  if (OpenDatabase(file) == 0) return 0;
  CurrentTable* t = Current();
  // Read through SQLite, so a journal left by a crash is played back first.
  sqlite3_int64 size = 0;
  unsigned char* image = sqlite3_serialize(t->db, "main", &size, 0);
  sqlite3* copy = nullptr;
  bool ok = image && sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  if (ok) {
    Distrust(copy);
    // With FREEONCLOSE the in-memory connection takes ownership of the image, and RESIZEABLE lets
    // later writes grow it.
    ok = sqlite3_deserialize(copy, "main", image, size, size,
                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) == SQLITE_OK;
  } else {
    sqlite3_free(image);
  }
  if (!ok) {
    sqlite3_close(copy);
    CloseDatabase();
    return 0;
  }
  // The records loaded from the file stay; only the connection is swapped, so later writes reach
  // the in-memory copy.
  sqlite3_close(t->db);
  t->db = copy;
  return 1;
}

bool OpenFailedBusy() { return lastOpenBusy; }

void CloseDatabase() {
  if (!Slot()) return;
  sqlite3_close(Slot()->db);
  Slot().reset();
}

std::vector<FieldDescription> DatabaseFields() { return Current() ? Current()->fields : std::vector<FieldDescription>{}; }

int64_t RecordCount() { return Current() ? static_cast<int64_t>(Current()->records.size()) : 0; }

int GotoRecord(int64_t n) {
  CurrentTable* t = Current();
  if (!t || n < 1 || n > static_cast<int64_t>(t->records.size())) return 0;
  t->current = static_cast<size_t>(n - 1);
  return 1;
}

void GotoFirstRecord() {
  if (CurrentTable* t = Current()) t->current = 0;
}

void GotoLastRecord() {
  // An empty table gives 0, which equals records.size() and so means no current record.
  if (CurrentTable* t = Current()) t->current = t->records.empty() ? 0 : t->records.size() - 1;
}

void NextRecord() {
  if (CurrentTable* t = Current(); t && t->current < t->records.size()) ++t->current;
}

int FindRecord(const std::string& field1Text) {
  CurrentTable* t = Current();
  // With no field there is no field 1 to compare, so values[0] is never read.
  if (!t || t->fields.empty()) return 0;
  for (size_t i = 0; i < t->records.size(); ++i) {
    if (ToText(t->records[i].values[0]) == field1Text) {
      t->current = i;
      return 1;
    }
  }
  return 0;
}

int GotoMinimumRecord(int field) {
  CurrentTable* t = Current();
  if (!t || t->records.empty()) return 0;
  if (field < 1 || static_cast<size_t>(field) > t->fields.size()) ReportRuntimeError(7, t->file);
  size_t best = 0;
  for (size_t i = 0; i < t->records.size(); ++i) {
    const Value& key = t->records[i].values[field - 1];
    if (key.kind != ValueKind::Whole && key.kind != ValueKind::Float) ReportRuntimeError(7, t->file);
    if (CompareFieldValues(key, t->records[best].values[field - 1]) < 0) best = i;
  }
  t->current = best;
  return 1;
}

int SortDatabaseToFile(const std::string& target, const std::string& fieldName, bool ascending, size_t most) {
  CurrentTable* t = Current();
  if (!t) return 0;
  auto named = std::find_if(t->fields.begin(), t->fields.end(),
                            [&](const FieldDescription& f) { return f.name == fieldName; });
  if (named == t->fields.end()) return 0;
  size_t field = static_cast<size_t>(named - t->fields.begin());
  // Sorts indices 0..n-1 rather than the records, then copies records in that order; marked
  // records are sorted and written with their marks.
  std::vector<size_t> order(t->records.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Stable: records with equal keys keep their file order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    int c = CompareFieldValues(t->records[a].values[field], t->records[b].values[field]);
    return ascending ? c < 0 : c > 0;
  });
  // Keeps at most `most` of the sorted order: with 5 records and most 3, the first three of that
  // order are written.
  order.resize(std::min(order.size(), most));
  std::vector<StoredRecord> sorted;
  sorted.reserve(order.size());
  for (size_t i : order) sorted.push_back(t->records[i]);
  // WriteTableFile refuses an empty image, so a failed build returns 0 and leaves the target
  // untouched.
  return WriteTableFile(target, TableImage(t->fields, sorted)) ? 1 : 0;
}

void FlushDatabases() {
  // Every write is its own committed transaction; this only hands SQLite's
  // dirty pages to the file for good measure.
  if (CurrentTable* t = Current()) sqlite3_db_cacheflush(t->db);
}
