// Another copy of the game for the tests of two copies at once, played by the
// scripted player in a program folder and a temporary folder of the test's
// choosing:
//   brevast_other_copy FOLDER TEMP run           starts, says "running", and
//                                                plays on until its input ends
//   brevast_other_copy FOLDER TEMP save FILE WEN  saves a game of WEN wen
//   brevast_other_copy FOLDER TEMP load FILE      loads the file
// With "midway" after a save's or a load's arguments, it says "midway" once
// its work has put a file in the temporary folder, and goes on when its
// input ends: a test may kill it there.
// It writes each message it showed ("message TEXT"), then "money N" and
// "ended N" when the program ended by itself.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "files.h"
#include "fixed_machine.h"
#include "frame/dialog_units.h"
#include "frame/layouts.h"
#include "frame/main_units.h"
#include "frame/startup.h"
#include "player.h"
#include "saves/settings_units.h"
#include "state/game_state.h"
#include "store.h"
#include "text.h"

namespace {

void CloseSettingsIfOpen(Player& player) {
  player.AnswerUnplannedWith([](Player& p, const std::string& role) {
    if (role == "SettingsWindow") {
      CloseWindow(SettingsWindow);
    } else {
      p.Click(MessageOkButton);
    }
  });
}

// What another copy removes meanwhile is passed over, not an error.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator e(folder, error), end; !error && e != end; e.increment(error))
    names.insert(e->path().filename().string());
  return names;
}

// A folder in the temporary folder that was not there before holds a file.
bool NewWorkHoldsAFile(const std::string& temporary, const std::set<std::string>& before) {
  namespace fs = std::filesystem;
  for (const std::string& name : Names(temporary)) {
    const fs::path work = fs::path(temporary) / name;
    std::error_code error;
    if (before.count(name) || !fs::is_directory(fs::symlink_status(work, error))) continue;
    for (fs::recursive_directory_iterator e(work, error), end; !error && e != end; e.increment(error))
      if (e->is_regular_file(error)) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool midway = argc > 4 && std::string(argv[argc - 1]) == "midway";
  if (midway) --argc;
  if (argc < 4) return 2;
  const std::string folder = argv[1], temporary = argv[2], action = argv[3];
  SetRunDirectory(folder);
  SetCurrentDirectory(folder);
  SetTemporaryFolder(temporary);
  if (midway) {
    WhenProgramFolderAsked([temporary, before = Names(temporary)] {
      if (!NewWorkHoldsAFile(temporary, before)) return false;
      std::cout << "midway" << std::endl;
      char c;
      while (read(0, &c, 1) > 0) {
      }
      return true;
    });
  }
  ResetGameState();
  Player player(11, 1000);
  RegisterGameLayouts();
  player.Answer("进入游戏");
  player.Start(ProgramEntry);
  if (!player.EndedWith()) {
    if (action == "run") {
      std::cout << "running" << std::endl;
      char c;
      while (read(0, &c, 1) > 0) {
      }
    } else if (action == "save" && argc == 6) {
      Money = static_cast<int64_t>(std::stoll(argv[5]));
      player.Answer(SaveGameButton).AnswerFile(argv[4]);
      CloseSettingsIfOpen(player);
      player.Run([] { LoadWindow(SettingsWindow, MainWindow, true); });
    } else if (action == "load" && argc == 5) {
      player.Answer(LoadGameButton).AnswerFile(argv[4]);
      CloseSettingsIfOpen(player);
      player.Run([] { LoadWindow(SettingsWindow, MainWindow, true); });
    } else {
      return 2;
    }
  }
  for (const std::string& m : player.Messages()) std::cout << "message " << m << "\n";
  std::cout << "money " << Money << "\n";
  if (player.EndedWith()) std::cout << "ended " << *player.EndedWith() << "\n";
  std::cout << std::flush;
  return 0;
}
