/*
 * Reads and writes single ini values by parsing the whole file with SimpleIni each call: the GBK
 * bytes on disk are turned to UTF-8 before parsing, and the saved text is turned back to GBK
 * before writing.
 */
#include "ini.h"

#define SI_NO_CONVERSION
// Debian's header keeps the template bodies behind this switch.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include "files.h"
#include "gbk.h"

namespace {
// The file's text in UTF-8; false when the file exists but cannot be parsed.
bool Load(CSimpleIniA& ini, const std::string& file) {
  ini.SetUnicode(false);
  ini.SetMultiKey(false);
  // A missing file counts as an empty file that loaded, so a read finds nothing and a write
  // creates the file.
  if (!FileExists(file)) return true;
  std::string text = GbkToUtf8(ReadFileBytes(file));
  return ini.LoadData(text.data(), text.size()) >= 0;
}
}  // namespace

std::string ReadIniValue(const std::string& file, const std::string& section, const std::string& key) {
  CSimpleIniA ini;
  if (!Load(ini, file)) return "";
  const char* value = ini.GetValue(section.c_str(), key.c_str(), nullptr);
  return value ? value : "";
}

bool WriteIniValues(const std::string& file, const std::vector<IniValue>& values) {
  CSimpleIniA ini;
  if (!Load(ini, file)) return false;
  // A failed set returns before Save, so nothing is written for any of the values.
  for (const IniValue& v : values)
    if (ini.SetValue(v.section.c_str(), v.key.c_str(), v.value.c_str()) < 0) return false;
  std::string text;
  if (ini.Save(text) < 0) return false;
  return WriteFileBytes(file, Utf8ToGbk(text));
}

bool WriteIniValue(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) {
  return WriteIniValues(file, {{section, key, value}});
}
