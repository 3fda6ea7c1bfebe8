#pragma once
// Sums of wen and status points that never overflow: a game can be pushed to
// amounts far beyond what play reaches (cards, loaded games, typed numbers).
#include <cstdint>

// a + b and a - b when they fit; false, with `out` unspecified, when not.
bool AddWenExactly(int64_t a, int64_t b, int64_t& out);
bool SubtractWenExactly(int64_t a, int64_t b, int64_t& out);

// a + b, held at the bounds of the type.
int64_t AddWen(int64_t a, int64_t b);
int64_t SubtractWen(int64_t a, int64_t b);
int32_t AddPoints(int32_t a, int64_t b);

// Money less a sum that may have a fraction; a whole sum is taken exactly,
// a fraction in double precision; truncated toward zero, held at the bounds.
int64_t MoneyLess(int64_t money, double sum);
// Money below the sum beyond the tolerance; a whole sum compares exactly.
bool MoneyShortOf(int64_t money, double sum);
