#pragma once
// Ini files, GBK on disk. A missing file, section or key reads as "".
#include <string>
#include <vector>

std::string ReadIniValue(const std::string& file, const std::string& section, const std::string& key);

struct IniValue {
  std::string section, key, value;
};

// Both replace the file atomically, keeping other sections, keys and
// comments: afterwards it holds every value given or, on failure, none.
bool WriteIniValues(const std::string& file, const std::vector<IniValue>& values);
bool WriteIniValue(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value);
