/*
 * Holds the machine in use, falling back to the real one on null.
 */
#include "machine.h"

namespace {
Machine realMachine;
Machine* current = &realMachine;
}  // namespace

Machine& CurrentMachine() { return *current; }
void UseMachine(Machine* machine) { current = machine ? machine : &realMachine; }
