#pragma once
// Makes the program's window layouts known to the window system.

void RegisterMainWindowLayout();
void RegisterDialogLayouts();  // MessageWindow, ConfirmWindow, InputWindow, ResultWindow, MenuWindow
// Every layout this program has so far.
void RegisterGameLayouts();
