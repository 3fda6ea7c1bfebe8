#pragma once
// The rich-list table "top.edb" beside the program: the ten best finishers,
// richest first, field 3 "金钱" holding money minus debt.
#include <cstdint>
#include <string>

std::string RichListPath();
// The sort file in the private temporary folder.
std::string RichListSortPath();

struct RichListEntry {
  std::string name;
  int64_t money = 0;
  int32_t health = 0, happiness = 0, fame = 0;
  std::string house;  // "二级"
};

// Appends the entry, re-sorts the table richest first and drops the poorest
// when it then holds more than ten.
void EnterRichList(const RichListEntry& entry);
