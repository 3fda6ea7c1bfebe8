#pragma once
// The settings window's four values, kept in "install.ini".
#include <cstdint>

// The daily health and happiness losses the settings window's boxes allow:
// their arrows go from 1 to this, and an empty box is 0, no loss.
inline constexpr int32_t MostDailyLoss = 20;
bool IsDailyLossInRange(int32_t loss);
// The loss brought into that range: a loss of 100 would end every game on
// its first day.
int32_t DailyLossInRange(int32_t loss);

void OnSettingsWindowCreated();
void SaveSettings();
