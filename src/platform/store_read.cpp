#include <algorithm>

#include "runtime_error.h"
#include "store_current.h"
#include "text.h"

namespace {

const Value& FieldOfCurrent(const CurrentTable& t, int n) {
  static const Value empty;
  if (!t.HasRecord() || n < 1 || static_cast<size_t>(n) > t.fields.size()) return empty;
  return t.records[t.current].values[static_cast<size_t>(n - 1)];
}

// The field as a number, or the run-time error for a value that is none.
const Value& NumberField(const CurrentTable& t, int n) {
  const Value& v = FieldOfCurrent(t, n);
  if (v.kind != ValueKind::Whole && v.kind != ValueKind::Float) ReportRuntimeError(2, t.file);
  return v;
}

// The field as the given kind (an empty field reads as an empty one), or the
// run-time error for a value of another kind.
const Value& KindField(const CurrentTable& t, int n, ValueKind kind) {
  const Value& v = FieldOfCurrent(t, n);
  if (v.kind != kind && v.kind != ValueKind::Empty) ReportRuntimeError(5, t.file);
  return v;
}

}  // namespace

Value ReadField(int n) {
  const CurrentTable* t = Current();
  return t ? FieldOfCurrent(*t, n) : Value();
}

int32_t ReadFieldInt32(int n) {
  const CurrentTable* t = Current();
  if (!t) return 0;
  const Value& v = NumberField(*t, n);
  if (v.kind == ValueKind::Float) return TruncateToInt32(v.number);
  return static_cast<int32_t>(std::clamp<int64_t>(v.whole, INT32_MIN, INT32_MAX));
}

int64_t ReadFieldInt64(int n) {
  const CurrentTable* t = Current();
  if (!t) return 0;
  const Value& v = NumberField(*t, n);
  return v.kind == ValueKind::Float ? TruncateToInt64(v.number) : v.whole;
}

double ReadFieldDouble(int n) {
  const CurrentTable* t = Current();
  if (!t) return 0;
  const Value& v = NumberField(*t, n);
  return v.kind == ValueKind::Float ? v.number : static_cast<double>(v.whole);
}

std::string ReadFieldText(int n) {
  const CurrentTable* t = Current();
  return t ? KindField(*t, n, ValueKind::Text).text : std::string();
}

std::string ReadFieldBytes(int n) {
  const CurrentTable* t = Current();
  return t ? KindField(*t, n, ValueKind::Bytes).text : std::string();
}

bool ReadFieldYesNo(int n) {
  const CurrentTable* t = Current();
  return t && KindField(*t, n, ValueKind::YesNo).whole != 0;
}
