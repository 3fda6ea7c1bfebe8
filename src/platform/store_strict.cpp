#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "files.h"
#include "gbk.h"
#include "store_open.h"
#include "store_schema.h"

namespace {

// A save's tables hold a few short names and numbers: far below these.
constexpr int kMostBytes = 64 << 10;
constexpr off_t kMostImage = 16 << 20;
constexpr int kStepsPerCheck = 1000;
constexpr int kMostChecks = 10000;  // ten million steps a statement

using Limits = std::vector<std::pair<int, int>>;

const Limits& SaveTableLimits() {
  static const Limits limits = {
      {SQLITE_LIMIT_LENGTH, kMostBytes},
      {SQLITE_LIMIT_SQL_LENGTH, kMostBytes},
      {SQLITE_LIMIT_COLUMN, 64},
      {SQLITE_LIMIT_EXPR_DEPTH, 16},
      {SQLITE_LIMIT_COMPOUND_SELECT, 2},
      {SQLITE_LIMIT_VDBE_OP, 10000},
      {SQLITE_LIMIT_FUNCTION_ARG, 4},
      {SQLITE_LIMIT_ATTACHED, 0},
      {SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 64},
      {SQLITE_LIMIT_VARIABLE_NUMBER, 16},
      {SQLITE_LIMIT_TRIGGER_DEPTH, 1},
  };
  return limits;
}

// Sets each limit; gives back the ones it replaced.
Limits SetLimits(sqlite3* db, const Limits& limits) {
  Limits before;
  for (const auto& [limit, value] : limits) before.emplace_back(limit, sqlite3_limit(db, limit, value));
  return before;
}

// Counts the steps of the statement running now; a non-zero result stops it.
int Spend(void* checks) { return ++*static_cast<int*>(checks) > kMostChecks; }

// Runs one statement under a fresh step budget.
class BoundedStatement : public Statement {
 public:
  BoundedStatement(sqlite3* db, const std::string& sql) : Statement(db, sql), db_(db) {
    sqlite3_progress_handler(db, kStepsPerCheck, Spend, &checks_);
  }
  ~BoundedStatement() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }
  bool Row() { return s && sqlite3_step(s) == SQLITE_ROW; }
  bool Done() { return s && sqlite3_step(s) == SQLITE_DONE; }
  std::string Text(int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, i)))
             : std::string();
  }
  bool IsInteger(int i) { return sqlite3_column_type(s, i) == SQLITE_INTEGER; }

 private:
  sqlite3* db_;
  int checks_ = 0;
};

bool PragmaIs(sqlite3* db, const char* pragma, int expected) {
  BoundedStatement q(db, std::string("PRAGMA ") + pragma);
  return q.Row() && q.IsInteger(0) && sqlite3_column_int64(q.s, 0) == expected && q.Done();
}

// Exactly the two tables this store creates, each with the store's own SQL:
// nothing in the file computes a value.
bool HasOwnSchema(sqlite3* db, size_t fieldCount) {
  BoundedStatement q(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name");
  for (const auto& [name, sql] : {std::pair{"fields", FieldsTableSql()}, {"records", RecordsTableSql(fieldCount)}}) {
    if (!q.Row() || q.Text(0) != "table" || q.Text(1) != name || q.Text(2) != name || q.Text(3) != sql) return false;
  }
  return q.Done();
}

// The field rows in order, each of the expected type and size; the names are
// the file's own.
bool LoadExpectedFields(CurrentTable& t, const std::vector<FieldDescription>& expected) {
  BoundedStatement q(t.db, "SELECT number, name, type, size FROM fields ORDER BY number");
  for (const FieldDescription& e : expected) {
    if (!q.Row() || !q.IsInteger(0) || sqlite3_column_type(q.s, 1) != SQLITE_TEXT || !q.IsInteger(2) ||
        !q.IsInteger(3) || sqlite3_column_int64(q.s, 0) != static_cast<int64_t>(t.fields.size() + 1) ||
        sqlite3_column_int64(q.s, 2) != e.type || sqlite3_column_int64(q.s, 3) != e.size)
      return false;
    t.fields.push_back({q.Text(1), e.type, e.size});
  }
  return q.Done();
}

bool HasFewRecords(sqlite3* db, int64_t most) {
  BoundedStatement q(db, "SELECT count(*) FROM records");
  return q.Row() && sqlite3_column_int64(q.s, 0) <= most && q.Done();
}

// The storage kind the store writes for a value of this field.
bool HoldsItsKind(sqlite3_stmt* s, int i, const FieldDescription& field) {
  const int storage = sqlite3_column_type(s, i);
  switch (field.type) {
    case FieldText: {
      if (storage != SQLITE_TEXT) return false;
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      return text && GbkLength(std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, i)))) <=
                         static_cast<size_t>(field.size);
    }
    case FieldBytes:
      return storage == SQLITE_BLOB;
    case FieldNumber:
      return storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    case FieldFloat:
    case FieldDouble:
      return storage == SQLITE_FLOAT;
    default: {
      // Whole numbers and yes/no within the range the field keeps.
      const Value v(static_cast<long long>(sqlite3_column_int64(s, i)));
      return storage == SQLITE_INTEGER && ConvertForField(v, field.type).whole == v.whole;
    }
  }
}

// No deletion mark, and every value of its field's kind.
bool IsSavedRow(sqlite3_stmt* row, const std::vector<FieldDescription>& fields) {
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER || sqlite3_column_int64(row, 1) != 0) return false;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!HoldsItsKind(row, static_cast<int>(i + 2), fields[i])) return false;
  }
  return true;
}

// A table file in rollback-journal mode: one in WAL mode is read together
// with a log file beside it.
bool HasRollbackHeader(const std::string& image) {
  static constexpr char kMagic[16] = "SQLite format 3";
  return image.size() >= 100 && image.compare(0, sizeof kMagic, kMagic, sizeof kMagic) == 0 && image[18] == 1 &&
         image[19] == 1;
}

// The bytes alone, in memory and read-only: SQLite looks at no journal, log,
// shared-memory or lock file, and whatever it reads is what was checked.
bool OpenImageConnection(CurrentTable& t, const std::string& image) {
  CloseDatabase();
  if (!HasRollbackHeader(image)) return false;
  if (sqlite3_open_v2(":memory:", &t.db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    // Freed by SQLite with the connection, or at once when it cannot take it.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    const auto size = static_cast<sqlite3_int64>(image.size());
    if (copy) std::memcpy(copy, image.data(), image.size());
    if (copy && sqlite3_deserialize(t.db, "main", copy, size, size,
                                    SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) == SQLITE_OK)
      return true;
  }
  sqlite3_close(t.db);
  t.db = nullptr;
  return false;
}

bool LoadCheckedRecords(CurrentTable& t) {
  BoundedStatement q(t.db, SelectRecordsSql(t.fields.size()));
  return q.s && ReadRecords(t, q.s, IsSavedRow);
}

}  // namespace

int OpenDatabaseImageStrict(const std::string& image, const std::vector<FieldDescription>& fields, int64_t most) {
  auto t = std::make_unique<CurrentTable>();
  if (!OpenImageConnection(*t, image)) return 0;
  Distrust(t->db);
  SetLimits(t->db, SaveTableLimits());
  // The schema first: until it is known, no statement may read a record.
  if (!PragmaIs(t->db, "user_version", kTableLayoutVersion) || !HasOwnSchema(t->db, fields.size()) ||
      !IsWholeTableFile(t->db) || !LoadExpectedFields(*t, fields) || !HasFewRecords(t->db, most) ||
      !LoadCheckedRecords(*t)) {
    sqlite3_close(t->db);
    return 0;
  }
  MakeCurrent(std::move(t));
  return 1;
}

int OpenDatabaseStrict(const std::string& file, const std::vector<FieldDescription>& fields, int64_t most) {
  // Anything larger is no table a save could hold; it is not even read.
  struct stat st;
  const std::string path = NativePath(file);
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMostImage) {
    CloseDatabase();
    return 0;
  }
  if (OpenDatabaseImageStrict(ReadFileBytes(file), fields, most) == 0) return 0;
  Current()->file = path;
  return 1;
}
