#pragma once
// RichListWindow and its units, reached by role name.
#include "window.h"

inline constexpr Window RichListWindow{"RichListWindow"};

inline constexpr Unit RichListView{"RichListWindow", "RichListView"};
inline constexpr Unit RichListRuleLabel{"RichListWindow", "RichListRuleLabel"};
inline constexpr Unit RichListCloseButton{"RichListWindow", "RichListCloseButton"};
