/*
 * Locates install.ini in the program folder and reads its values as whole numbers.
 */
#include "state/settings_values.h"

#include "files.h"
#include "ini.h"
#include "text.h"

std::string InstallIniPath() { return RunDirectory() + "\\install.ini"; }

int32_t ReadSettingNumber(const std::string& section, const std::string& key) {
  return TruncateToInt32(ToNumber(ReadIniValue(InstallIniPath(), section, key)));
}
