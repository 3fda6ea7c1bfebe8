#pragma once
// SQL of the table file layout. Every identifier is fixed or built from a
// field number; names from a file never enter SQL text.
#include <string>

// Marks a file as a table of this store ("BRVT").
constexpr int kTableApplicationId = 0x42525654;
constexpr int kTableLayoutVersion = 1;

std::string SchemaSql(size_t fieldCount);
// The two CREATE TABLE statements of SchemaSql, as SQLite keeps them.
std::string FieldsTableSql();
std::string RecordsTableSql(size_t fieldCount);
// INSERT INTO records(deleted, f1..fN) VALUES(?, ?..)
std::string InsertRecordSql(size_t fieldCount);
// SELECT id, deleted, f1..fN FROM records ORDER BY id
std::string SelectRecordsSql(size_t fieldCount);
