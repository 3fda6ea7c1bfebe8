#include "frame/layouts.h"

// The settings window comes with the settings.
void RegisterSettingsLayout() {}
