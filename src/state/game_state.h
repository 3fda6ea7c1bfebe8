#pragma once
// The one running game: plain globals read and written by every subsystem.
// The market and the warehouse live only in MarketList and StockList.
#include <cstdint>
#include <string>

// Every value of the running game. The globals below name its members, so
// the whole game is kept and put back in one assignment.
struct GameState {
  int64_t money = 0;
  int64_t debt = 0;
  int32_t day = 0;
  int32_t health = 0;
  int32_t happiness = 0;
  int32_t fame = 0;
  int32_t houseLevel = 0;
  int32_t warehouseCapacity = 0;
  int32_t dailyHealthLoss = 0;
  int32_t dailyHappinessLoss = 0;
  int32_t totalDays = 0;
  float debtGrowth = 0.0f;
  std::string currentCity;
  int32_t cardOdds = 0;
  int32_t cardCity = 0;
  std::string drawnCardName;
  int32_t cardListSelection = 0;
  std::string playerName;
  std::string messageText;
  std::string questionText;
  int32_t answer = 0;
  bool operator==(const GameState&) const = default;
};
extern GameState CurrentGame;

inline int64_t& Money = CurrentGame.money;
inline int64_t& Debt = CurrentGame.debt;
inline int32_t& Day = CurrentGame.day;
inline int32_t& Health = CurrentGame.health;
inline int32_t& Happiness = CurrentGame.happiness;
inline int32_t& Fame = CurrentGame.fame;
inline int32_t& HouseLevel = CurrentGame.houseLevel;
inline int32_t& WarehouseCapacity = CurrentGame.warehouseCapacity;
inline int32_t& DailyHealthLoss = CurrentGame.dailyHealthLoss;
inline int32_t& DailyHappinessLoss = CurrentGame.dailyHappinessLoss;
inline int32_t& TotalDays = CurrentGame.totalDays;
inline float& DebtGrowth = CurrentGame.debtGrowth;
inline std::string& CurrentCity = CurrentGame.currentCity;
inline int32_t& CardOdds = CurrentGame.cardOdds;
inline int32_t& CardCity = CurrentGame.cardCity;
inline std::string& DrawnCardName = CurrentGame.drawnCardName;
inline int32_t& CardListSelection = CurrentGame.cardListSelection;
inline std::string& PlayerName = CurrentGame.playerName;
inline std::string& MessageText = CurrentGame.messageText;
inline std::string& QuestionText = CurrentGame.questionText;
inline int32_t& Answer = CurrentGame.answer;

// The program's start: every value zero or empty.
void ResetGameState();

// The daily debt factor of a new game; as a float it is 1.2000000476837158.
inline constexpr float StartDebtGrowth = 1.2f;
// The factor after the card that lowers the interest.
inline constexpr float LoweredDebtGrowth = 1.05f;
// Greater means greater by more than this when a fraction takes part.
inline constexpr double CompareTolerance = 1e-7;
