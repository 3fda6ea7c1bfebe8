/*
 * Converts values to the kinds their field types keep, orders field values for sorting and
 * searching, and moves values between Value and SQLite statements. ConvertForField serves writes
 * and image building, BindValue passes a value to a statement, and ColumnValue turns a stored
 * column back into a Value by its field's type. CompareFieldValues gives one order across kinds:
 * empty, then numbers, then texts, then byte arrays.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "gbk.h"
#include "store_sqlite.h"
#include "text.h"

bool IsKnownFieldType(int32_t type) {
  switch (type) {
    case FieldByte:
    case FieldShort:
    case FieldInt:
    case FieldLong:
    case FieldNumber:
    case FieldFloat:
    case FieldDouble:
    case FieldYesNo:
    case FieldText:
    case FieldBytes:
      return true;
    default:
      return false;
  }
}

namespace {

bool IsNumber(const Value& v) {
  return v.kind == ValueKind::Whole || v.kind == ValueKind::Float || v.kind == ValueKind::YesNo;
}

// A whole number from any value: fractions truncated toward zero, saturated.
int64_t WholeOf(const Value& v) {
  switch (v.kind) {
    case ValueKind::Whole:
    case ValueKind::YesNo:
      return v.whole;
    case ValueKind::Float:
      return TruncateToInt64(v.number);
    default:
      // Text and bytes are parsed as a number from their text before truncating.
      return TruncateToInt64(ToNumber(v.text));
  }
}

double NumberOf(const Value& v) {
  switch (v.kind) {
    case ValueKind::Whole:
    case ValueKind::YesNo:
      return static_cast<double>(v.whole);
    case ValueKind::Float:
      return v.number;
    default:
      return ToNumber(v.text);
  }
}

// Clamps into the field's range: a byte field given 300 keeps 255, given -5 keeps 0.
Value Whole(int64_t v, int64_t low, int64_t high) { return Value(static_cast<long long>(std::clamp(v, low, high))); }

// A double held as a 32-bit float; beyond the float range it saturates
// instead of overflowing.
double AsFloat(double v) {
  // NaN has no order to clamp by and passes through; 1e39 becomes FLT_MAX.
  if (std::isnan(v)) return v;
  if (v > FLT_MAX) return FLT_MAX;
  if (v < -FLT_MAX) return -FLT_MAX;
  return static_cast<double>(static_cast<float>(v));
}

// Yes/no counts as a number here, so it sorts among whole numbers by its 0 or 1.
int Rank(const Value& v) {
  if (v.kind == ValueKind::Empty) return 0;
  if (IsNumber(v)) return 1;
  return v.kind == ValueKind::Text ? 2 : 3;
}

}  // namespace

Value ConvertForField(const Value& value, int32_t type) {
  // An empty value stays empty for every field type, so a cleared field is stored as NULL.
  if (value.kind == ValueKind::Empty) return value;
  switch (type) {
    case FieldByte:
      return Whole(WholeOf(value), 0, 255);
    case FieldShort:
      return Whole(WholeOf(value), INT16_MIN, INT16_MAX);
    case FieldInt:
      return Whole(WholeOf(value), INT32_MIN, INT32_MAX);
    case FieldLong:
      return Whole(WholeOf(value), INT64_MIN, INT64_MAX);
    case FieldNumber:
      // Whole numbers stay whole and floats stay floats, each bit for bit.
      if (value.kind == ValueKind::Whole) return value;
      if (value.kind == ValueKind::YesNo) return Value(static_cast<long long>(value.whole));
      return Value(NumberOf(value));
    case FieldFloat:
      return Value(AsFloat(NumberOf(value)));
    case FieldDouble:
      return Value(NumberOf(value));
    case FieldYesNo:
      // The text 真 alone is yes; any other text is parsed as a number, yes when non-zero.
      if (value.kind == ValueKind::Text && value.text == "真") return Value::YesNo(true);
      return Value::YesNo(NumberOf(value) != 0);
    case FieldText:
      // Bytes keep their exact bytes as a text; other kinds take their text form.
      if (value.kind == ValueKind::Bytes) return Value(value.text);
      return Value(ToText(value));
    case FieldBytes:
      return Value::Bytes(ToText(value));
    default:
      return value;
  }
}

int CompareFieldValues(const Value& a, const Value& b) {
  int ra = Rank(a), rb = Rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 1) {
    // Two whole numbers, yes/no included, compare exactly as int64; only a float sends the
    // comparison through long double.
    if (a.kind != ValueKind::Float && b.kind != ValueKind::Float)
      return a.whole < b.whole ? -1 : a.whole > b.whole ? 1 : 0;
    // long double holds every int64 exactly on this platform.
    long double x = a.kind == ValueKind::Float ? a.number : a.whole;
    long double y = b.kind == ValueKind::Float ? b.number : b.whole;
    // For 3 against 2.5, x is 3 and y is 2.5, so 1 is returned.
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (ra == 2) {
    // Texts order as the game's GBK bytes do.
    int c = Utf8ToGbk(a.text).compare(Utf8ToGbk(b.text));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  if (ra == 3) {
    // Byte arrays compare byte by byte, a shorter prefix first.
    int c = a.text.compare(b.text);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  return 0;
}

std::string FieldColumn(size_t n) { return "f" + std::to_string(n); }

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the value need not outlive the statement;
// yes/no is stored as its whole number, and empty as NULL.
int BindValue(sqlite3_stmt* statement, int i, const Value& value) {
  switch (value.kind) {
    case ValueKind::Whole:
    case ValueKind::YesNo:
      return sqlite3_bind_int64(statement, i, value.whole);
    case ValueKind::Float:
      return sqlite3_bind_double(statement, i, value.number);
    case ValueKind::Text:
      return sqlite3_bind_text(statement, i, value.text.data(), static_cast<int>(value.text.size()),
                               SQLITE_TRANSIENT);
    case ValueKind::Bytes:
      return sqlite3_bind_blob(statement, i, value.text.data(), static_cast<int>(value.text.size()),
                               SQLITE_TRANSIENT);
    case ValueKind::Empty:
      break;
  }
  return sqlite3_bind_null(statement, i);
}

Value ColumnValue(sqlite3_stmt* statement, int i, int32_t type) {
  int storage = sqlite3_column_type(statement, i);
  if (storage == SQLITE_NULL) return Value();
  auto raw = [&] {
    const void* data = storage == SQLITE_BLOB ? sqlite3_column_blob(statement, i)
                                               : static_cast<const void*>(sqlite3_column_text(statement, i));
    int size = sqlite3_column_bytes(statement, i);
    // The pointer is fetched before the size, as SQLite asks; a zero-length column may give a null
    // pointer, read as an empty string.
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
  };
  // A yes/no field holding a number reads as yes when it is non-zero; a text stored there falls
  // through to the switch.
  if (type == FieldYesNo && (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT))
    return Value::YesNo(sqlite3_column_double(statement, i) != 0);
  // Text and byte fields take the column's bytes whatever its storage class, a number as its text
  // form.
  if (type == FieldText) return Value(raw());
  if (type == FieldBytes) return Value::Bytes(raw());
  // A number field edited by hand may hold anything; it reads as it is, and
  // a text there is the reader's run-time error.
  switch (storage) {
    case SQLITE_INTEGER:
      return Value(static_cast<long long>(sqlite3_column_int64(statement, i)));
    case SQLITE_FLOAT:
      return Value(sqlite3_column_double(statement, i));
    case SQLITE_BLOB:
      return Value::Bytes(raw());
    default:
      return Value(raw());
  }
}
