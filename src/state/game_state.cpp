#include "state/game_state.h"

int64_t Money = 0;
int64_t Debt = 0;
int32_t Day = 0;
int32_t Health = 0;
int32_t Happiness = 0;
int32_t Fame = 0;
int32_t HouseLevel = 0;
int32_t WarehouseCapacity = 0;
int32_t DailyHealthLoss = 0;
int32_t DailyHappinessLoss = 0;
int32_t TotalDays = 0;
float DebtGrowth = 0.0f;
std::string CurrentCity;
int32_t CardOdds = 0;
int32_t CardCity = 0;
std::string DrawnCardName;
int32_t CardListSelection = 0;
std::string PlayerName;
std::string MessageText;
std::string QuestionText;
int32_t Answer = 0;
