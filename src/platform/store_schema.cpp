#include "store_schema.h"

#include "store_sqlite.h"

namespace {
// Each column gets a leading comma so the list can follow a fixed first column; zero fields give
// an empty list.
std::string ColumnList(size_t fieldCount) {
  std::string out;
  for (size_t i = 1; i <= fieldCount; ++i) out += ", " + FieldColumn(i);
  return out;
}
}  // namespace

std::string FieldsTableSql() {
  return "CREATE TABLE fields(number INTEGER PRIMARY KEY, name TEXT NOT NULL, "
         "type INTEGER NOT NULL, size INTEGER NOT NULL)";
}

std::string RecordsTableSql(size_t fieldCount) {
  return "CREATE TABLE records(id INTEGER PRIMARY KEY, deleted INTEGER NOT NULL DEFAULT 0" +
         ColumnList(fieldCount) + ")";
}

std::string SchemaSql(size_t fieldCount) {
  return "PRAGMA application_id = " + std::to_string(kTableApplicationId) +
         ";\nPRAGMA user_version = " + std::to_string(kTableLayoutVersion) + ";\n" + FieldsTableSql() +
         ";\n" + RecordsTableSql(fieldCount) + ";\n";
}

std::string InsertRecordSql(size_t fieldCount) {
  std::string values = "?";
  for (size_t i = 0; i < fieldCount; ++i) values += ", ?";
  return "INSERT INTO records(deleted" + ColumnList(fieldCount) + ") VALUES(" + values + ")";
}

std::string SelectRecordsSql(size_t fieldCount) {
  return "SELECT id, deleted" + ColumnList(fieldCount) + " FROM records ORDER BY id";
}
