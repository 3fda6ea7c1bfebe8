/*
 * Writes record changes to the open table's SQLite file and mirrors them in the cached ids and
 * records of CurrentTable, which stay parallel, one id per record. Each operation runs its
 * statement first and changes the cache only after it succeeds, so a failure leaves the cache as
 * it was. DeleteRecord only marks a record; PurgeDeleted removes the marked ones and compacts the
 * cache.
 */
#include "store_current.h"
#include "store_schema.h"

namespace {

// Runs one statement with these values bound in order; true when done.
bool Run(sqlite3* db, const std::string& sql, const std::vector<Value>& values) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return false;
  }
  for (size_t i = 0; i < values.size(); ++i) BindValue(s, static_cast<int>(i + 1), values[i]);
  bool ok = sqlite3_step(s) == SQLITE_DONE;
  sqlite3_finalize(s);
  return ok;
}

Value Id(int64_t id) { return Value(static_cast<long long>(id)); }

}  // namespace

int AddRecord(const std::vector<Value>& values) {
  CurrentTable* t = Current();
  if (!t) return 0;
  StoredRecord record;
  // The leading 0 fills the deleted column, the first placeholder of InsertRecordSql.
  std::vector<Value> bound{Value(0)};
  for (size_t i = 0; i < t->fields.size(); ++i) {
    // Missing values are stored empty; extra values beyond the field count are dropped.
    record.values.push_back(i < values.size() ? ConvertForField(values[i], t->fields[i].type) : Value());
    bound.push_back(record.values.back());
  }
  if (!Run(t->db, InsertRecordSql(t->fields.size()), bound)) return 0;
  t->ids.push_back(sqlite3_last_insert_rowid(t->db));
  t->records.push_back(std::move(record));
  t->current = t->records.size() - 1;
  return 1;
}

int ModifyRecord(const std::vector<std::optional<Value>>& values) {
  CurrentTable* t = Current();
  if (!t || !t->HasRecord()) return 0;
  std::string assignments;
  std::vector<Value> bound;
  StoredRecord changed = t->records[t->current];
  for (size_t i = 0; i < values.size() && i < t->fields.size(); ++i) {
    if (!values[i]) continue;
    changed.values[i] = ConvertForField(*values[i], t->fields[i].type);
    assignments += (assignments.empty() ? "" : ", ") + FieldColumn(i + 1) + " = ?";
    bound.push_back(changed.values[i]);
  }
  // Nothing to change counts as success without touching the file.
  if (bound.empty()) return 1;
  // The id goes last, for the WHERE parameter after the assignments.
  bound.push_back(Id(t->ids[t->current]));
  if (!Run(t->db, "UPDATE records SET " + assignments + " WHERE id = ?", bound)) return 0;
  t->records[t->current] = std::move(changed);
  return 1;
}

int DeleteRecord() {
  CurrentTable* t = Current();
  if (!t || !t->HasRecord()) return 0;
  if (!Run(t->db, "UPDATE records SET deleted = 1 WHERE id = ?", {Id(t->ids[t->current])})) return 0;
  t->records[t->current].deleted = true;
  return 1;
}

int PurgeDeleted() {
  CurrentTable* t = Current();
  if (!t) return 0;
  if (!Run(t->db, "DELETE FROM records WHERE deleted <> 0", {})) return 0;
  // The current record stays current, or the next one kept when it goes.
  size_t kept = 0, current = 0;
  for (size_t i = 0; i < t->records.size(); ++i) {
    // With records A, deleted B and C, and B current, current takes 1 here and C moves to 1, so C
    // becomes current.
    if (i == t->current) current = kept;
    if (t->records[i].deleted) continue;
    t->ids[kept] = t->ids[i];
    t->records[kept++] = std::move(t->records[i]);
  }
  // A current index already past the end stays past the end.
  if (t->current >= t->records.size()) current = kept;
  t->ids.resize(kept);
  t->records.resize(kept);
  t->current = current;
  return 1;
}

int ClearDatabase() {
  CurrentTable* t = Current();
  if (!t) return 0;
  if (!Run(t->db, "DELETE FROM records", {})) return 0;
  t->ids.clear();
  t->records.clear();
  t->current = 0;
  return 1;
}
