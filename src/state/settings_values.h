#pragma once
// Numbers read from "install.ini" beside the program.
#include <cstdint>
#include <string>

std::string InstallIniPath();
// The setting as a whole number: missing file, key or a text that is no
// number gives 0; no default applies.
int32_t ReadSettingNumber(const std::string& section, const std::string& key);
