// Unpacking what the player picks as a save. Targets: a refused archive of
// 10,000 empty members in well under a second (median under 0.2 s); a real
// save of four members under 10 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive.h"
#include "files.h"

namespace {

std::string Folder() {
  static std::string folder;
  if (!folder.empty()) return folder;
  folder = (std::filesystem::temp_directory_path() / "brevast-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) return folder = "";
  std::atexit([] { std::filesystem::remove_all(folder); });
  return folder;
}

// The members a save holds, named as the archive below names them.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {"m0", "m1", "m2", "m3"};
  return names;
}

// An archive packed from a folder of these files.
std::string Archive(const std::string& name, int members, size_t bytes) {
  const std::string from = Folder() + "/" + name;
  const std::string archive = from + ".sav";
  if (std::filesystem::exists(archive)) return archive;
  std::filesystem::create_directories(from);
  for (int i = 0; i < members; ++i) std::ofstream(from + "/m" + std::to_string(i)) << std::string(bytes, 'x');
  CompressToFile(from, archive);
  return archive;
}

void Unpack(benchmark::State& state, const std::string& archive, int expected) {
  const std::string into = Folder() + "/into";
  for (auto _ : state) {
    state.PauseTiming();
    RemoveDirectory(into);
    CreateDirectory(into);
    state.ResumeTiming();
    if (DecompressToFolder(archive, into, Names()) != expected) {
      state.SkipWithError("unexpected result");
      break;
    }
  }
}

void RefuseTenThousandMembers(benchmark::State& state) { Unpack(state, Archive("many", 10000, 0), 0); }
BENCHMARK(RefuseTenThousandMembers)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void UnpackARealSave(benchmark::State& state) { Unpack(state, Archive("save", 4, 20000), 1); }
BENCHMARK(UnpackARealSave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
