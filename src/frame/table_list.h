#pragma once
// Shows a table in a report list: one row per record in file order, column c
// holding field c + 1 as text.
#include <string>

#include "window.h"

void LoadTableIntoList(const std::string& file, Unit list, int columns);
