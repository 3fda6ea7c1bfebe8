#pragma once
// The program around the windows: start, message loop, exit, the screen,
// hot keys, system message boxes and the desktop's opener.
#include <cstdint>
#include <functional>
#include <string>

// Creates the application; must run before any window is loaded.
void InitPlatform(int& argc, char** argv);
// Runs the message loop until it is quit.
void RunMessageLoop();
// The routine run when the program ends.
void RegisterExitRoutine(std::function<void()> routine);
// Runs the exit routine and ends the process at once, from however deep a
// nested loop.
[[noreturn]] void EndProgram(int code);

int ScreenWidth();

// Hot key modifiers, added together, and key codes as the system numbers
// them (a letter's code is its capital).
inline constexpr int HotKeyAlt = 1, HotKeyCtrl = 2, HotKeyShift = 4, HotKeyWin = 8;
inline constexpr int KeyCodeF = 0x46;
// A system-wide hot key raising event 0 of the target unit.
int RegisterHotKey(int64_t window, int64_t target, int modifiers, int keyCode);

// Message box styles, added together: the buttons, the icon, and which
// button is the default.
inline constexpr int MessageBoxOkOnly = 0, MessageBoxYesNo = 4;
inline constexpr int MessageBoxCritical = 0x10, MessageBoxQuestion = 0x20, MessageBoxExclamation = 0x30,
                     MessageBoxInformation = 0x40;
inline constexpr int MessageBoxSecondDefault = 0x100;
// The answers.
inline constexpr int MessageBoxOk = 1, MessageBoxYes = 5, MessageBoxNo = 0;
// OK gives MessageBoxOk; Yes and No give MessageBoxYes or MessageBoxNo.
int MessageBox(const std::string& text, int style);
// Opens a document or web address with the desktop's program for it.
void ShellOpen(const std::string& address);
