#pragma once
// Makes the program's window layouts known to the window system.

void RegisterMainWindowLayout();
void RegisterDialogLayouts();  // MessageWindow, ConfirmWindow, InputWindow, ResultWindow, MenuWindow
void RegisterCardLayouts();      // CardDrawWindow, CardWindow
void RegisterRichListLayout();   // RichListWindow
void RegisterSettingsLayout();   // SettingsWindow
// Every layout of the program.
void RegisterGameLayouts();
