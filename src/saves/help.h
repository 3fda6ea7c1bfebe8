#pragma once
// The help: a built-in text written to "help.txt" and opened by the desktop.
#include <string>

// Five lines joined by CR LF, without a break after the last.
extern const std::string HelpText;

void ShowHelp();
