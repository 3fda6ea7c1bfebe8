#pragma once
// The machine of the tests: its clock, seeds and folders are whatever a test
// fixes; what is left unfixed is the real machine's. Put in on first use.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// A fixed TickCount, or the real clock.
void FixTickCount(std::optional<int64_t> ticks);
// Delays return at once.
void SkipDelays(bool skip);
// With a value, SeedRandom() takes its seeds from a sequence started by this
// value instead of picking them.
void FixPickedSeeds(std::optional<uint64_t> start);
// The program folder instead of the executable's ("" undoes it).
void SetRunDirectory(const std::string& folder);
// The temporary folder instead of the private one ("" undoes it).
void SetTemporaryFolder(const std::string& folder);
// Runs the step each time the game asks for its program folder, until the
// step returns true: a point in the game's work that a test slows, or puts
// another program's work into. An empty step ends it.
void WhenProgramFolderAsked(std::function<bool()> step);
