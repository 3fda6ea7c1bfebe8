// Opening the goods table and reading every field of every record, as each
// journey does. Target: a median under 0.5 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "store.h"
#include "text.h"

namespace {

// A goods table of 13 records with the shipped table's ten fields.
std::string MakeGoodsTable() {
  // The path is kept in a static, so the table is built once per process and later calls return it
  // at once; an empty path means it is not built yet.
  static std::string file;
  if (!file.empty()) return file;
  std::string folder = (std::filesystem::temp_directory_path() / "brevast-bench-XXXXXX").string();
  // On a failed mkdtemp the empty path goes back and `file` stays empty, so the next call tries
  // again.
  if (!mkdtemp(folder.data())) return "";
  file = folder + "/md.edb";
  // The folder is copied into a static because the captureless atexit lambda can name only
  // statics.
  static const std::string remove = folder;
  std::atexit([] { std::filesystem::remove_all(remove); });
  CreateDatabase(file, {{"名称", FieldText, 20},
                        {"最低价", FieldInt, 4},
                        {"最高价", FieldInt, 4},
                        {"涨价说明", FieldText, 200},
                        {"涨价倍数", FieldDouble, 8},
                        {"降价说明", FieldText, 200},
                        {"降价倍数", FieldDouble, 8},
                        {"不良商品", FieldYesNo, 1},
                        {"最低名声损失", FieldInt, 4},
                        {"最高名声损失", FieldInt, 4}});
  OpenDatabase(file);
  // Prices grow with i (record 3 costs 30 to 90), and every fifth record, 5 and 10, is marked as a
  // bad good.
  for (int i = 1; i <= 13; ++i)
    AddRecord({"货物" + ToText(i), 10 * i, 30 * i, "遭遇大旱，颗粒无收，价格飞涨！", 2.5,
               "运来了一大批货，价格大跌！", 3, Value::YesNo(i % 5 == 0), 1, 5});
  CloseDatabase();
  return file;
}

void OpenAndReadGoodsTable(benchmark::State& state) {
  const std::string file = MakeGoodsTable();
  for (auto _ : state) {
    if (!OpenDatabase(file)) {
      state.SkipWithError("the goods table does not open");
      break;
    }
    // Records and fields are read from 1, records up to RecordCount and fields up to the ten
    // created above.
    const int64_t n = RecordCount();
    for (int64_t r = 1; r <= n; ++r) {
      GotoRecord(r);
      // DoNotOptimize keeps each read from being dropped as unused.
      for (int f = 1; f <= 10; ++f) benchmark::DoNotOptimize(ReadField(f));
    }
    CloseDatabase();
  }
}
BENCHMARK(OpenAndReadGoodsTable)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
