/*
 * Builds the byte images of table files in an in-memory SQLite database and puts them in place of
 * files. TableImage creates the schema, fills fields and records in one transaction and serializes
 * the result; EmptyTableImage, RecordsImage and CreateDatabase all go through it. WriteTableFile
 * and WriteTableImage refuse an empty image, which is what TableImage gives on any failure, so a
 * failed build never replaces a file.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "files.h"
#include "store_current.h"
#include "store_open.h"
#include "store_schema.h"
#include "store_sqlite.h"

namespace {

bool Exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Fill(sqlite3* db, const std::vector<FieldDescription>& fields,
          const std::vector<StoredRecord>& records) {
  // The schema is made before BEGIN, so only the inserts share the one transaction.
  if (!Exec(db, SchemaSql(fields.size())) || !Exec(db, "BEGIN")) return false;
  bool ok = true;
  sqlite3_stmt* field = nullptr;
  if (sqlite3_prepare_v2(db, "INSERT INTO fields(number, name, type, size) VALUES(?, ?, ?, ?)", -1,
                         &field, nullptr) != SQLITE_OK)
    return false;
  for (size_t i = 0; ok && i < fields.size(); ++i) {
    // Fields are numbered from 1 in the given order, as LoadFields requires when the file is read
    // back.
    sqlite3_bind_int64(field, 1, static_cast<int64_t>(i + 1));
    sqlite3_bind_text(field, 2, fields[i].name.data(), static_cast<int>(fields[i].name.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int(field, 3, fields[i].type);
    sqlite3_bind_int(field, 4, fields[i].size);
    ok = sqlite3_step(field) == SQLITE_DONE;
    sqlite3_reset(field);
  }
  sqlite3_finalize(field);
  sqlite3_stmt* record = nullptr;
  if (ok && sqlite3_prepare_v2(db, InsertRecordSql(fields.size()).c_str(), -1, &record, nullptr) != SQLITE_OK)
    ok = false;
  for (size_t r = 0; ok && r < records.size(); ++r) {
    // Parameter 1 is the deleted mark and field i binds at i + 2; a record with fewer values gets
    // NULL for the rest.
    sqlite3_bind_int(record, 1, records[r].deleted ? 1 : 0);
    for (size_t i = 0; i < fields.size(); ++i) {
      Value empty;
      const Value& v = i < records[r].values.size() ? records[r].values[i] : empty;
      BindValue(record, static_cast<int>(i + 2), v);
    }
    ok = sqlite3_step(record) == SQLITE_DONE;
    sqlite3_reset(record);
  }
  sqlite3_finalize(record);
  // True only when every insert and the commit succeed; after a failed insert the rollback runs
  // and false is returned.
  return Exec(db, ok ? "COMMIT" : "ROLLBACK") && ok;
}

}  // namespace

std::string TableImage(const std::vector<FieldDescription>& fields,
                       const std::vector<StoredRecord>& records) {
  for (const FieldDescription& f : fields)
    if (!IsKnownFieldType(f.type)) return "";
  sqlite3* db = nullptr;
  std::string image;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
      Fill(db, fields, records)) {
    sqlite3_int64 size = 0;
    // Flag 0 gives a copy of the database that must be freed with sqlite3_free; a null result
    // leaves the image empty.
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    if (bytes) image.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    sqlite3_free(bytes);
  }
  sqlite3_close(db);
  return image;
}

std::string EmptyTableImage(const std::vector<FieldDescription>& fields) { return TableImage(fields, {}); }

std::string RecordsImage(const std::vector<FieldDescription>& fields) {
  const CurrentTable* t = Current();
  // Marked records are left out, and each kept value is converted to the given field's type, as a
  // fresh write would store it.
  if (!t || t->fields.size() != fields.size()) return "";
  std::vector<StoredRecord> kept;
  for (const StoredRecord& r : t->records) {
    if (r.deleted) continue;
    StoredRecord copy;
    for (size_t i = 0; i < fields.size(); ++i)
      copy.values.push_back(i < r.values.size() ? ConvertForField(r.values[i], fields[i].type) : Value());
    kept.push_back(std::move(copy));
  }
  return TableImage(fields, kept);
}

bool WriteTableFile(const std::string& file, const std::string& image) {
  if (image.empty()) return false;
  // A journal left by a crash belongs to the old file; SQLite would play it
  // back into the new one.
  unlink((NativePath(file) + "-journal").c_str());
  return WriteFileBytes(file, image);
}

int WriteTableImage(const std::string& file, const std::string& image) {
  if (image.empty()) return 0;
  // The old file is replaced under its own lock, as SQLite takes it: a table
  // another program is reading or writing is not pulled away beneath it,
  // nor is its journal taken for a crash's. A file SQLite cannot lock, being
  // no table at all, is replaced as it is.
  const std::string path = NativePath(file);
  sqlite3* db = nullptr;
  struct stat st;
  bool busy = false;
  // A missing path, or one that is no regular file, is written without any lock.
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    Distrust(db);
    sqlite3_busy_timeout(db, TableBusyTimeoutMs);
    // Only a BUSY result, after waiting up to TableBusyTimeoutMs, stops the write; other failures,
    // such as a file that is no database, let it go ahead.
    busy = (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) & 0xff) == SQLITE_BUSY;
  }
  const bool written = !busy && WriteTableFile(file, image);
  sqlite3_close(db);  // ends the transaction, and with it the lock
  return written ? 1 : 0;
}

int CreateDatabase(const std::string& file, const std::vector<FieldDescription>& fields) {
  return WriteTableFile(file, EmptyTableImage(fields)) ? 1 : 0;
}
