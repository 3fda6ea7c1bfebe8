#pragma once
// The title menu's buttons.
#include <string>

void OpenRichListFromMenu();
void OpenSettingsFromMenu();
void OpenForumAddress();
void EnterGame();

// The forum's web address from the settings; "" when none is set.
std::string ForumAddress();
