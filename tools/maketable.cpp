// maketable: builds a table file from its plain-text source.
//
//   maketable <source.txt> <output.edb>
//
// Source: UTF-8; '#' lines and blank lines are skipped. First the fields,
// `field<TAB>name<TAB>type<TAB>size`, then one record a line, values in field
// order separated by TABs. "@relative/path" in a byte-array field is that
// file's bytes; yes/no is 1 or 0; an empty value leaves the field empty.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "files.h"
#include "store_sqlite.h"

namespace {

// Splits on every tab and keeps empty pieces, so "a\t\tb" gives "a", "", "b" and an empty line
// gives one empty piece; on the last piece tab is npos, so substr takes the rest of the line.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return parts;
    start = tab + 1;
  }
}

// A decimal number: a whole one stays whole, one with a fraction is a float.
bool ParseNumber(const std::string& text, Value& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars rejects a leading '+', so it is skipped here.
  if (begin != end && *begin == '+') ++begin;
  // Text without a '.' is tried as a whole number first; one too large for long long fails there
  // and falls through to the float parse, so "99999999999999999999" becomes a float.
  if (text.find_first_of(".") == std::string::npos) {
    long long whole = 0;
    auto [p, ec] = std::from_chars(begin, end, whole);
    if (ec == std::errc() && p == end) {
      out = Value(whole);
      return true;
    }
  }
  double number = 0;
  // The fixed format takes no exponent, so "1e5" is rejected, and p != end rejects trailing
  // characters such as "3.5x".
  auto [p, ec] = std::from_chars(begin, end, number, std::chars_format::fixed);
  if (ec != std::errc() || p != end) return false;
  out = Value(number);
  return true;
}

Value ParseValue(const std::string& text, int32_t type, const std::string& folder) {
  // An empty value is an empty field whatever the field's type.
  if (text.empty()) return Value();
  switch (type) {
    case FieldText:
      return Value(text);
    case FieldBytes:
      // An '@' path is taken relative to the source file's folder, so "@img/a.png" beside
      // "data/t.txt" reads "data/img/a.png".
      if (text[0] == '@') {
        std::string path = folder + "/" + text.substr(1);
        if (!FileExists(path)) throw std::runtime_error("missing file " + path);
        return Value::Bytes(ReadFileBytes(path));
      }
      return Value::Bytes(text);
    case FieldYesNo:
      if (text == "1" || text == "0") return Value::YesNo(text == "1");
      throw std::runtime_error("yes/no must be 1 or 0: " + text);
    // Any type not named above is parsed as a number.
    default: {
      Value v;
      if (!ParseNumber(text, v)) throw std::runtime_error("not a number: " + text);
      return v;
    }
  }
}

std::string BuildImage(const std::string& sourcePath) {
  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + sourcePath);
  size_t slash = sourcePath.find_last_of('/');
  // The folder is everything before the last '/', or "." when the path has none.
  std::string folder = slash == std::string::npos ? "." : sourcePath.substr(0, slash);
  std::vector<FieldDescription> fields;
  std::vector<StoredRecord> records;
  std::string line;
  // The count covers every physical line, skipped ones included, so error messages name the real
  // source line.
  for (int number = 1; std::getline(in, line); ++number) {
    try {
      // Drops the '\r' of CRLF line endings.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> parts = SplitTabs(line);
      // Field lines are recognised only before the first record; after that, a line starting with
      // "field" is read as a record.
      if (parts[0] == "field" && records.empty()) {
        if (parts.size() != 4) throw std::runtime_error("a field line has a name, a type and a size");
        FieldDescription f;
        f.name = parts[1];
        Value type, size;
        if (!ParseNumber(parts[2], type) || type.kind != ValueKind::Whole || !IsKnownFieldType(static_cast<int32_t>(type.whole)))
          throw std::runtime_error("unknown field type " + parts[2]);
        if (!ParseNumber(parts[3], size) || size.kind != ValueKind::Whole || size.whole < 0 || size.whole > INT32_MAX)
          throw std::runtime_error("bad field size " + parts[3]);
        f.type = static_cast<int32_t>(type.whole);
        f.size = static_cast<int32_t>(size.whole);
        fields.push_back(f);
        continue;
      }
      if (fields.empty()) throw std::runtime_error("a record before any field");
      // Fewer values than fields are allowed; the missing trailing ones become empty fields.
      if (parts.size() > fields.size()) throw std::runtime_error("more values than fields");
      StoredRecord record;
      for (size_t i = 0; i < fields.size(); ++i) {
        Value v = i < parts.size() ? ParseValue(parts[i], fields[i].type, folder) : Value();
        record.values.push_back(ConvertForField(v, fields[i].type));
      }
      records.push_back(std::move(record));
    } catch (const std::exception& e) {
      // Prefixes any error with "path:line: " so it points at the offending line.
      throw std::runtime_error(sourcePath + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  std::string image = TableImage(fields, records);
  // An empty image from TableImage is treated as failure.
  if (image.empty()) throw std::runtime_error(sourcePath + ": the table could not be built");
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 is for wrong usage, 1 for any failure while building or writing, and 0 for
  // success.
  if (argc != 3) {
    std::fprintf(stderr, "usage: maketable <source.txt> <output.edb>\n");
    return 2;
  }
  try {
    std::string image = BuildImage(argv[1]);
    if (!WriteFileBytes(argv[2], image)) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "maketable: %s\n", e.what());
    return 1;
  }
  return 0;
}
