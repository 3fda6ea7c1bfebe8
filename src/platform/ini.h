#pragma once
// Ini files, GBK on disk. A missing file, section or key reads as "".
#include <string>

std::string ReadIniValue(const std::string& file, const std::string& section, const std::string& key);
// Replaces the file atomically, keeping other sections, keys and comments.
bool WriteIniValue(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value);
