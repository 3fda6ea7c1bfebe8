#pragma once
// The settings window's four values, kept in "install.ini".

void OnSettingsWindowCreated();
void SaveSettings();
