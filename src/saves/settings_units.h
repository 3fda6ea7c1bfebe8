/*
 * Names the settings window and each of its units as constants that pair the window name with a
 * role name. Code reaches these units only through such pairs, so each role string must equal the
 * role given in RegisterSettingsLayout, or reads and writes reach no unit.
 */
#pragma once
// SettingsWindow and its units, reached by role name.
#include "window.h"

inline constexpr Window SettingsWindow{"SettingsWindow"};

// The units laid out inside SettingsBox and AboutBox still name only the window here, not the
// group box.
inline constexpr Unit SettingsBox{"SettingsWindow", "SettingsBox"};
inline constexpr Unit RandomEventLevelCaption{"SettingsWindow", "RandomEventLevelCaption"};
inline constexpr Unit RandomEventLevelBox{"SettingsWindow", "RandomEventLevelBox"};
inline constexpr Unit HealthLossCaption{"SettingsWindow", "HealthLossCaption"};
inline constexpr Unit HealthLossBox{"SettingsWindow", "HealthLossBox"};
inline constexpr Unit HappinessLossCaption{"SettingsWindow", "HappinessLossCaption"};
inline constexpr Unit HappinessLossBox{"SettingsWindow", "HappinessLossBox"};
inline constexpr Unit CardOddsCaption{"SettingsWindow", "CardOddsCaption"};
inline constexpr Unit CardOddsBox{"SettingsWindow", "CardOddsBox"};
inline constexpr Unit AboutBox{"SettingsWindow", "AboutBox"};
inline constexpr Unit VisitLabel{"SettingsWindow", "VisitLabel"};
inline constexpr Unit ForumLink{"SettingsWindow", "ForumLink"};
inline constexpr Unit ForumSloganLabel{"SettingsWindow", "ForumSloganLabel"};
inline constexpr Unit VersionLabel{"SettingsWindow", "VersionLabel"};
inline constexpr Unit Compressor{"SettingsWindow", "Compressor"};
inline constexpr Unit SaveGameButton{"SettingsWindow", "SaveGameButton"};
inline constexpr Unit LoadGameButton{"SettingsWindow", "LoadGameButton"};
inline constexpr Unit ClearRichListButton{"SettingsWindow", "ClearRichListButton"};
inline constexpr Unit SaveSettingsButton{"SettingsWindow", "SaveSettingsButton"};
inline constexpr Unit HelpButton{"SettingsWindow", "HelpButton"};
// The chooser SaveGame shows before writing an archive.
inline constexpr Unit SaveFileDialog{"SettingsWindow", "SaveFileDialog"};
