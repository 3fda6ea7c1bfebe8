#pragma once
// What a saved game holds, shared by the writer and the reader: the archive's
// members, the work folders and the fields of the three save tables.
#include <string>
#include <vector>

#include "store.h"

inline constexpr const char* StateMember = "vdrn.edb";
inline constexpr const char* MarketMember = "vdrn1.edb";
inline constexpr const char* StockMember = "vdrn2.edb";
inline constexpr const char* CardsMember = "im01.edb";
// The only members a save holds.
std::vector<std::string> SaveMembers();

// Each save and each load works in a folder of its own, made afresh in the
// temporary folder: the names of those folders start with these.
inline constexpr const char* SaveWorkPrefix = "save-";
inline constexpr const char* LoadWorkPrefix = "load-";
// The folder the file dialog starts in.
std::string SaveFolder();

// Twelve fields of type 5: money, debt, day, health, happiness, fame, house
// level, capacity, the two daily losses, the game length, the debt factor.
std::vector<FieldDescription> StateFields();
std::vector<FieldDescription> MarketFields();  // name, price
std::vector<FieldDescription> StockFields();   // name, purchase price, quantity
