#pragma once
// The rich-list table "top.edb" beside the program: the ten best finishers,
// richest first, field 3 "金钱" holding money minus debt.
#include <cstdint>
#include <string>
#include <vector>

#include "store.h"

std::string RichListPath();
// The sort file in the private temporary folder; "" without one.
std::string RichListSortPath();
// The seven fields of a rich list made anew.
std::vector<FieldDescription> RichListFields();

struct RichListEntry {
  std::string name;
  int64_t money = 0;
  int32_t health = 0, happiness = 0, fame = 0;
  std::string house;  // "二级"
};

// Adds the entry, sorted richest first, and keeps the ten richest. The table
// changes in one step: whatever fails or is killed, it holds the old records
// or the new ones. A missing table is made first. False when the table could
// not be written.
bool EnterRichList(const RichListEntry& entry);
