#pragma once
// Program start and exit, and the frame of MainWindow.

// Start-up: one running game per program folder, exit routine, MainWindow,
// the message loop.
int ProgramEntry();
// Releases the global texts; nothing is saved.
void ExitRoutine();
// Screen check, shape, hot key, the first game around a silent journey, the menu.
void OnMainWindowCreated();

void OnMainWindowMouseDown(int x, int y, int keys);
void OnMinimizeClick();
void OnCloseClick();
void OnCardHotkey(int a, int b);
void OnCardSpotClick(int x, int y, int keys);
