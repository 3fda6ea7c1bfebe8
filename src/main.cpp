/*
 * Starts the platform and layouts, then runs the game through ProgramEntry.
 */
#include "frame.h"
#include "frame/layouts.h"
#include "frame/startup.h"

int main(int argc, char** argv) {
  InitPlatform(argc, argv);
  RegisterGameLayouts();
  return ProgramEntry();
}
