// The day step of one journey, without dialogs, on the shipped goods table.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "files.h"
#include "frame/layouts.h"
#include "frame/startup.h"
#include "ini.h"
#include "player.h"
#include "state/game_state.h"
#include "state/settings_values.h"
#include "state/travel.h"
#include "fixed_machine.h"

namespace fs = std::filesystem;

static void BM_JourneyDayStep(benchmark::State& state) {
  // A copy of the shipped program folder's goods table, with price events off
  // so that no message waits for the player.
  char pattern[] = "/tmp/brevast-bench-XXXXXX";
  fs::path folder = mkdtemp(pattern);
  fs::create_directories(folder / "dat");
  fs::copy_file(fs::path(BREVAST_PROGRAM_DIR) / "dat" / "md.edb", folder / "dat" / "md.edb");
  SetRunDirectory(folder.string());
  SetCurrentDirectory(folder.string());
  WriteIniValue(InstallIniPath(), "随机数", "几率", "4");
  {
    Player player;
    RegisterGameLayouts();
    player.Answer("进入游戏");
    player.Start(ProgramEntry);
    bool odd = false;
    for (auto _ : state) {
      if (Day >= TotalDays - 1) Day = 1;  // never the last day or the end
      player.Run([&] { odd ? OnCityClick1(5, 5, 0) : OnCityClick2(5, 5, 0); });
      odd = !odd;
    }
    benchmark::DoNotOptimize(Debt);
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_JourneyDayStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
