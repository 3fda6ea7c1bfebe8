#pragma once
// Makes the program's window layouts known to the window system. Each family
// of windows keeps its layout in <family>_layout.cpp and its window and unit
// names in <family>_units.h, beside its handlers: frame/main_*, frame/dialog_*,
// cards/card_*, richlist/rich_list_*, saves/settings_*.

void RegisterMainWindowLayout();
void RegisterDialogLayouts();    // MessageWindow, ConfirmWindow, InputWindow, ResultWindow, MenuWindow
void RegisterCardLayouts();      // CardDrawWindow, CardWindow
void RegisterRichListLayout();   // RichListWindow
void RegisterSettingsLayout();   // SettingsWindow
// Every layout of the program.
void RegisterGameLayouts();
