#include "saves/saved_state.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

#include "saves/settings.h"
#include "text.h"

namespace {

bool IsNumber(const Value& v) { return v.kind == ValueKind::Whole || v.kind == ValueKind::Float; }

int64_t Whole64(const Value& v) { return v.kind == ValueKind::Float ? TruncateToInt64(v.number) : v.whole; }

// A wider number keeps its low 32 bits.
int32_t Whole32(const Value& v) { return static_cast<int32_t>(static_cast<uint32_t>(Whole64(v))); }

// A 32-bit float comes back bit for bit; anything else becomes the nearest
// float, saturating where a double lies beyond the float range.
float Float32(const Value& v) {
  if (v.kind == ValueKind::Whole) return static_cast<float>(v.whole);
  if (std::isnan(v.number)) return NAN;
  if (v.number > FLT_MAX) return FLT_MAX;
  if (v.number < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(v.number);
}

bool SameFloat(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

}  // namespace

bool FromStateRecord(const std::vector<Value>& v, GameState& game) {
  if (v.size() != 12 || !std::all_of(v.begin(), v.end(), IsNumber)) return false;
  game.money = Whole64(v[0]);
  game.debt = Whole64(v[1]);
  game.day = Whole32(v[2]);
  game.health = Whole32(v[3]);
  game.happiness = Whole32(v[4]);
  game.fame = Whole32(v[5]);
  game.houseLevel = Whole32(v[6]);
  game.warehouseCapacity = Whole32(v[7]);
  game.dailyHealthLoss = Whole32(v[8]);
  game.dailyHappinessLoss = Whole32(v[9]);
  game.totalDays = Whole32(v[10]);
  game.debtGrowth = Float32(v[11]);
  return true;
}

bool IsReachable(const GameState& g) {
  // Money and happiness have no bound: sales, the lender and long games move
  // them as far as their widths allow. Nor has the day below: each stay card
  // gives one back.
  // A journey to day TotalDays + 1 ends the game.
  return g.day <= g.totalDays &&
         // New games last 30 days and the time card only adds.
         g.totalDays >= 30 &&
         // Every raiser stops at 100; a journey that leaves less than 1 ends the game.
         g.health >= 1 && g.health <= 100 &&
         // Raisers stop at 100; a sale may lower it without bound before the next journey.
         g.fame <= 100 &&
         // A house starts at level 1 with room for 150, and neither ever shrinks.
         g.houseLevel >= 1 && g.warehouseCapacity >= 150 &&
         // Repaying stops at nothing owed.
         g.debt >= 0 &&
         // New games and the interest card set the only two factors.
         (SameFloat(g.debtGrowth, StartDebtGrowth) || SameFloat(g.debtGrowth, LoweredDebtGrowth)) &&
         // Losses the settings window could not have set would end every game on its first day.
         IsDailyLossInRange(g.dailyHealthLoss) && IsDailyLossInRange(g.dailyHappinessLoss);
}
