#pragma once
// What the program takes from the machine it runs on rather than from the
// player: the clock, waiting, the seeds it picks and its folders. Tests put
// in a machine whose answers they fix.
#include <cstdint>
#include <string>

class Machine {
 public:
  virtual ~Machine() = default;
  // Milliseconds since an arbitrary start.
  virtual int64_t TickCount();
  virtual void Delay(int milliseconds);
  // A seed nobody can foresee.
  virtual uint64_t PickSeed();
  // The executable's folder, without a trailing separator.
  virtual std::string ProgramFolder();
  // A private temporary folder of this user, or "" when none can be had.
  virtual std::string TemporaryFolder();
};

// The machine in use: the real one until another is put in.
Machine& CurrentMachine();
// Null puts the real machine back. The machine must outlive its use.
void UseMachine(Machine* machine);
