#pragma once
// The demo windows: one with every unit kind, one of forty units like the
// main window's mix (for the load benchmark), and the three animated bars.
#include "layout.h"
#include "window.h"

inline constexpr Window DemoWindow{"DemoWindow"};
inline constexpr Window FortyUnitWindow{"FortyUnitWindow"};
inline constexpr Window BarsWindow{"BarsWindow"};

void RegisterDemoLayouts();
