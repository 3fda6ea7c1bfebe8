#pragma once
// The units of RichListWindow, reached by role name.
#include "window.h"

inline constexpr Unit RichListView{"RichListWindow", "RichListView"};
inline constexpr Unit RichListRuleLabel{"RichListWindow", "RichListRuleLabel"};
inline constexpr Unit RichListCloseButton{"RichListWindow", "RichListCloseButton"};
