#pragma once
// The goods table "dat\md.edb" under the program folder; only ever read.
#include <cstdint>
#include <string>

std::string GoodsTablePath();
// Opens the goods table as the current table. When it cannot be opened the
// player is told and the program ends, so this returns only on success.
void OpenGoodsTable();
// How many goods the table holds; 0 when it cannot be opened.
int64_t GoodsCount();
