#pragma once
// The status display at the bottom of MainWindow.

// Bars, values, house, day text with the caption, capacity; never money or debt.
void RefreshStatus();
// The money and debt lines, written by every routine that changes the value.
void ShowMoney();
void ShowDebt();
// DayLabel then the window caption, always together.
void ShowDay();
