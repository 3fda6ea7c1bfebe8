#include "frame/menu.h"

#include "files.h"
#include "frame.h"
#include "frame/dialog_units.h"
#include "ini.h"
#include "richlist/rich_list_units.h"
#include "saves/settings_units.h"
#include "sound.h"
#include "state/settings_values.h"

void OpenRichListFromMenu() { LoadWindow(RichListWindow, NoOwner, true); }
void OpenSettingsFromMenu() { LoadWindow(SettingsWindow, NoOwner, true); }

// Kept in "install.ini", section "网址", key "论坛".
std::string ForumAddress() { return ReadIniValue(InstallIniPath(), "网址", "论坛"); }

void OpenForumAddress() {
  std::string address = ForumAddress();
  // Only a web address is handed to the desktop: the setting must not be
  // able to start a program or open a local file.
  if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) return;
  ShellOpen(address);
}

void EnterGame() {
  PlayMp3(1, "snd\\h01.mp3");
  CloseWindow(MenuWindow);
}
