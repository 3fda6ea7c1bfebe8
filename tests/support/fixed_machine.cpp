/*
 * Supplies a test machine whose clock, seeds, delays and folders can each be pinned separately,
 * each falling back to the real Machine when unset. Every free function below sets one field and
 * installs the machine with UseMachine on each call.
 */
#include "fixed_machine.h"

#include <utility>

#include "files.h"
#include "machine.h"

namespace {

class FixedMachine : public Machine {
 public:
  std::optional<int64_t> ticks;
  bool skipDelays = false;
  std::optional<uint64_t> nextSeed;
  std::string programFolder;
  std::string temporaryFolder;
  std::function<bool()> programFolderStep;

  int64_t TickCount() override { return ticks ? *ticks : Machine::TickCount(); }
  void Delay(int milliseconds) override {
    if (!skipDelays) Machine::Delay(milliseconds);
  }
  // Seeds count up from the fixed start: a start of 7 gives 7, then 8, then 9.
  uint64_t PickSeed() override { return nextSeed ? (*nextSeed)++ : Machine::PickSeed(); }
  // The step is cleared while it runs, so a nested ProgramFolder call inside it does not run it
  // again. It is put back only when it returns false, so returning true ends it.
  std::string ProgramFolder() override {
    // Taken out while it runs: the step may ask for the folder itself.
    if (std::function<bool()> step = std::exchange(programFolderStep, nullptr); step && !step())
      programFolderStep = std::move(step);
    return programFolder.empty() ? Machine::ProgramFolder() : programFolder;
  }
  std::string TemporaryFolder() override {
    return temporaryFolder.empty() ? Machine::TemporaryFolder() : temporaryFolder;
  }
};

FixedMachine& Fixed() {
  static FixedMachine machine;
  UseMachine(&machine);
  return machine;
}

}  // namespace

void FixTickCount(std::optional<int64_t> ticks) { Fixed().ticks = ticks; }
void SkipDelays(bool skip) { Fixed().skipDelays = skip; }
void FixPickedSeeds(std::optional<uint64_t> start) { Fixed().nextSeed = start; }

// Trailing slashes are stripped except for a lone root: "/tmp/run//" becomes "/tmp/run".
void SetRunDirectory(const std::string& folder) {
  std::string f = NativePath(folder);
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  Fixed().programFolder = f;
}

void SetTemporaryFolder(const std::string& folder) { Fixed().temporaryFolder = NativePath(folder); }

void WhenProgramFolderAsked(std::function<bool()> step) { Fixed().programFolderStep = std::move(step); }
