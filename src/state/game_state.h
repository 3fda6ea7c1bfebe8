#pragma once
// The one running game: plain globals read and written by every subsystem.
// The market and the warehouse live only in MarketList and StockList.
#include <cstdint>
#include <string>

extern int64_t Money;
extern int64_t Debt;
extern int32_t Day;
extern int32_t Health;
extern int32_t Happiness;
extern int32_t Fame;
extern int32_t HouseLevel;
extern int32_t WarehouseCapacity;
extern int32_t DailyHealthLoss;
extern int32_t DailyHappinessLoss;
extern int32_t TotalDays;
extern float DebtGrowth;
extern std::string CurrentCity;
extern int32_t CardOdds;
extern int32_t CardCity;
extern std::string DrawnCardName;
extern int32_t CardListSelection;
extern std::string PlayerName;
extern std::string MessageText;
extern std::string QuestionText;
extern int32_t Answer;

// The daily debt factor of a new game; as a float it is 1.2000000476837158.
inline constexpr float StartDebtGrowth = 1.2f;
// Greater means greater by more than this when a fraction takes part.
inline constexpr double CompareTolerance = 1e-7;
