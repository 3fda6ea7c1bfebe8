/*
 * Overflow-proof sums of int64 wen and int32 points, built on the compiler's checked add and
 * subtract builtins: the Exactly forms report failure, the others clamp to the type's bounds. A
 * double sum first goes through WholeWen, so a whole sum in range is handled as an exact integer
 * and only a fractional sum uses double arithmetic.
 */
#include "state/wen.h"

#include <cmath>
#include <limits>

#include "state/game_state.h"
#include "text.h"

namespace {

// The sum as an exact 64-bit number when it is whole and fits.
bool WholeWen(double sum, int64_t& out) {
  if (!std::isfinite(sum) || sum != std::trunc(sum)) return false;
  // The limits are -2^63 and 2^63 as doubles. 2^63 itself is excluded because it does not fit in
  // int64.
  if (sum < -9223372036854775808.0 || sum >= 9223372036854775808.0) return false;
  out = static_cast<int64_t>(sum);
  return true;
}

}  // namespace

bool AddWenExactly(int64_t a, int64_t b, int64_t& out) { return !__builtin_add_overflow(a, b, &out); }

bool SubtractWenExactly(int64_t a, int64_t b, int64_t& out) { return !__builtin_sub_overflow(a, b, &out); }

int64_t AddWen(int64_t a, int64_t b) {
  int64_t r = 0;
  if (AddWenExactly(a, b, r)) return r;
  // Addition can only overflow in the direction of b's sign, so AddWen(INT64_MAX, 1) gives
  // INT64_MAX.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t SubtractWen(int64_t a, int64_t b) {
  int64_t r = 0;
  if (SubtractWenExactly(a, b, r)) return r;
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int32_t AddPoints(int32_t a, int64_t b) {
  int64_t wide = AddWen(a, b);
  // The sum is formed in 64 bits first, so AddPoints(2147483000, 1000) reaches 2147484000 and is
  // then held at INT32_MAX.
  if (wide > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (wide < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(wide);
}

int64_t MoneyLess(int64_t money, double sum) {
  int64_t whole = 0;
  if (WholeWen(sum, whole)) return SubtractWen(money, whole);
  return TruncateToInt64(static_cast<double>(money) - sum);
}

bool MoneyShortOf(int64_t money, double sum) {
  int64_t whole = 0;
  if (WholeWen(sum, whole)) return money < whole;
  return static_cast<double>(money) - sum < -CompareTolerance;
}
