#pragma once
// A table field's value together with its kind, as the record-table store
// reads and writes it.
#include <cstdint>
#include <string>

enum class ValueKind { Empty, Whole, Float, Text, Bytes, YesNo };

struct Value {
  ValueKind kind = ValueKind::Empty;
  int64_t whole = 0;   // Whole, YesNo (0 or 1)
  double number = 0;   // Float; a 32-bit float is held exactly
  std::string text;    // Text (UTF-8) or Bytes (raw)

  Value() = default;
  Value(int v) : kind(ValueKind::Whole), whole(v) {}
  Value(long v) : kind(ValueKind::Whole), whole(v) {}
  Value(long long v) : kind(ValueKind::Whole), whole(v) {}
  Value(float v) : kind(ValueKind::Float), number(v) {}
  Value(double v) : kind(ValueKind::Float), number(v) {}
  Value(const char* v) : kind(ValueKind::Text), text(v) {}
  Value(std::string v) : kind(ValueKind::Text), text(std::move(v)) {}

  static Value Bytes(std::string raw) {
    Value v;
    v.kind = ValueKind::Bytes;
    v.text = std::move(raw);
    return v;
  }
  static Value YesNo(bool yes) {
    Value v;
    v.kind = ValueKind::YesNo;
    v.whole = yes ? 1 : 0;
    return v;
  }
};
