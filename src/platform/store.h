#pragma once
// The record-table store: each table file (".edb") is one SQLite database
// holding its field descriptions and its records in file order.
//
// One table is current at a time. With no current table every operation does
// nothing and gives 0 or an empty value. Records count from 1, fields from 1.
// File names may use "\" as separator; relative names are taken from the
// current folder.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "value.h"

// Field type codes.
enum FieldType : int32_t {
  FieldByte = 1,     // 8-bit whole number
  FieldShort = 2,    // 16-bit whole number
  FieldInt = 3,      // 32-bit whole number; a fraction is truncated toward zero
  FieldLong = 4,     // 64-bit whole number
  FieldNumber = 5,   // keeps a 64-bit or 32-bit whole number or a 32-bit float unchanged
  FieldFloat = 6,    // 32-bit float
  FieldDouble = 7,   // 64-bit float
  FieldYesNo = 8,
  FieldText = 10,    // text; `size` is its size in GBK bytes (a longer text is kept whole)
  FieldBytes = 11,   // byte array (pictures)
};

struct FieldDescription {
  std::string name;
  int32_t type = 0;
  int32_t size = 20;
};

// How long an open, a write or a replacement of a table file waits for the
// lock another program holds on it before it gives up.
inline constexpr int TableBusyTimeoutMs = 2000;

// 0 for a file that is missing, no table of this store or damaged, or held
// locked by another program past TableBusyTimeoutMs.
int OpenDatabase(const std::string& file);
// True when the last OpenDatabase or OpenDatabaseCopy failed only because
// another program held the file locked: the file may well be whole.
bool OpenFailedBusy();
// Opens a private copy of the table: every operation works as on the file,
// but nothing written reaches it (SortDatabaseToFile writes a file whole).
int OpenDatabaseCopy(const std::string& file);
// Opens, read-only, only a table this store itself could have written with
// fields of exactly these types and sizes (their names aside) and at most
// `most` records, none marked, each value of its field's kind and each text
// within its field's size. Only the file's own bytes are read, never a
// journal or log beside it, and a file in WAL mode is refused. SQLite is held
// to small limits while it reads, so no file can make it allocate much or
// run long.
int OpenDatabaseStrict(const std::string& file, const std::vector<FieldDescription>& fields, int64_t most);
// The same check on the bytes of a table file.
int OpenDatabaseImageStrict(const std::string& image, const std::vector<FieldDescription>& fields, int64_t most);
void CloseDatabase();
// Replaces any file with an empty table of exactly these fields.
int CreateDatabase(const std::string& file, const std::vector<FieldDescription>& fields);

// The fields of the current table; none with no table open.
std::vector<FieldDescription> DatabaseFields();

// Marked records still count until PurgeDeleted.
int64_t RecordCount();
// 0, and no move, for a number outside 1..RecordCount.
int GotoRecord(int64_t n);
void GotoFirstRecord();
void GotoLastRecord();
void NextRecord();

// Field n of the current record with its kind.
Value ReadField(int n);
// Field n read as a given kind. A value of another kind is a run-time error:
// code 2 where a number is expected, 5 where a text, bytes or yes/no is.
// An empty field, or no current record, reads as "" or false, but is code 2
// where a number is expected. Whole numbers beyond 32 bits saturate.
int32_t ReadFieldInt32(int n);   // a fraction truncated toward zero
int64_t ReadFieldInt64(int n);
double ReadFieldDouble(int n);
std::string ReadFieldText(int n);
std::string ReadFieldBytes(int n);
bool ReadFieldYesNo(int n);

// First record in file order whose field 1 equals the text; non-zero if found.
int FindRecord(const std::string& field1Text);
// Makes current the record with the least value of the field; the first of
// equal ones. A key that is no number is run-time error 7.
int GotoMinimumRecord(int field);

// Appends a record and makes it current; each value is converted to its
// field's type, fields beyond the given values are left empty.
int AddRecord(const std::vector<Value>& values);
// Changes the current record; a value left out (nullopt) changes nothing.
int ModifyRecord(const std::vector<std::optional<Value>>& values);
int DeleteRecord();   // marks the current record
int PurgeDeleted();   // removes the marked records
int ClearDatabase();  // removes all records; the fields stay
// Copies the current table to the target file ordered by the named field;
// ascending false gives largest first; equal keys keep their file order.
// Only the first `most` records of that order are written. The target is
// replaced atomically: it holds the old table or the new, never a mixture.
int SortDatabaseToFile(const std::string& target, const std::string& fieldName, bool ascending,
                       size_t most = SIZE_MAX);
// Everything written is complete in its files, so a table file can be copied.
void FlushDatabases();

// The byte image of a table file holding no record and these fields.
std::string EmptyTableImage(const std::vector<FieldDescription>& fields);
// The byte image of a fresh table file of these fields holding the current
// table's records that are not marked, in file order, each value as its
// field keeps it: what the store itself writes of those records, whatever
// else the file held. "" with no table open or another number of fields.
std::string RecordsImage(const std::vector<FieldDescription>& fields);
// Replaces the file, atomically, with a table file's image; a journal a crash
// left beside the old file goes with it. 0, with the file left as it is,
// while another program holds it locked past TableBusyTimeoutMs.
int WriteTableImage(const std::string& file, const std::string& image);
