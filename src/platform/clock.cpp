#include "clock.h"

#include <chrono>
#include <thread>

namespace {
std::optional<int64_t> fixedTicks;
bool skipDelays = false;
}  // namespace

int64_t TickCount() {
  if (fixedTicks) return *fixedTicks;
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Delay(int milliseconds) {
  if (skipDelays || milliseconds <= 0) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void FixTickCount(std::optional<int64_t> ticks) { fixedTicks = ticks; }
void SkipDelays(bool skip) { skipDelays = skip; }
