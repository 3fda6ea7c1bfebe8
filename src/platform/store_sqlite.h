#pragma once
// The table store's private parts: the SQLite file layout and the value rules
// shared by the store and the maketable tool.
//
// A table file holds two tables: `fields`(number, name, type, size) and
// `records`(id, deleted, f1 .. fN). Records stand in id order; `deleted` is
// the mark that PurgeDeleted acts on. The columns carry no type affinity so
// SQLite keeps each value exactly as stored (an INTEGER stays a whole number,
// a REAL a float).
#include <sqlite3.h>

#include <string>
#include <vector>

#include "store.h"
#include "value.h"

struct StoredRecord {
  bool deleted = false;
  std::vector<Value> values;  // one per field
};

// True for the type codes of FieldType.
bool IsKnownFieldType(int32_t type);

// The value as a field of this type keeps it.
Value ConvertForField(const Value& value, int32_t type);

// Orders two field values for sorting and minimum search: empty first, then
// numbers by value, then texts, then bytes. Negative, zero or positive.
int CompareFieldValues(const Value& a, const Value& b);

// The file image of a table with these fields and records (values already
// converted); empty on failure or when a type code is unknown.
std::string TableImage(const std::vector<FieldDescription>& fields,
                       const std::vector<StoredRecord>& records);

// Writes a table image over the file, atomically.
bool WriteTableFile(const std::string& file, const std::string& image);

// Column name of field n (1-based): a fixed identifier, never a field name.
std::string FieldColumn(size_t n);

// Binds the value as parameter i of the statement.
int BindValue(sqlite3_stmt* statement, int i, const Value& value);
// Column i of the current row as a value of a field of this type.
Value ColumnValue(sqlite3_stmt* statement, int i, int32_t type);
