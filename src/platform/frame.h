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
// nested loop. Tests replace the ending (see the scripted player).
[[noreturn]] void EndProgram(int code);

int ScreenWidth();
// A system-wide hot key raising event 0 of the target unit; modifier 2 is
// Ctrl, key codes are virtual-key codes (0x46 is F).
int RegisterHotKey(int64_t window, int64_t target, int modifiers, int keyCode);

// Style 0: OK (returns 1). Style 0x124: Yes and No, question icon, No the
// default (returns 5 for Yes, 0 otherwise).
int MessageBox(const std::string& text, int style);
// Opens a document or web address with the desktop's program for it.
void ShellOpen(const std::string& address);
