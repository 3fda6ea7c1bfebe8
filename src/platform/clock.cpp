/*
 * Gives time through the machine in use. The free functions forward to CurrentMachine, whose
 * methods read the steady clock and sleep the thread.
 */
#include "clock.h"

#include <chrono>
#include <thread>

#include "machine.h"

int64_t Machine::TickCount() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Machine::Delay(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

int64_t TickCount() { return CurrentMachine().TickCount(); }

// A zero or negative wait returns at once without reaching the machine.
void Delay(int milliseconds) {
  if (milliseconds > 0) CurrentMachine().Delay(milliseconds);
}
