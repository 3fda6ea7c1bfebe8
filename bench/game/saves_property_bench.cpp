// The saves property test at length: random games of many more steps, each
// save loaded back and compared. A fault stops the run with its seed and
// step; the time is that of a whole game.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "random_game.h"

namespace {

class BenchGame : public RandomGameTest {
 public:
  using RandomGameTest::Play;
  using RandomGameTest::SetUp;
  using RandomGameTest::TearDown;
  void TestBody() override {}
};

// One game per iteration, seeds counted up from 1000 (the test's are few and small).
void PlayRandomGames(benchmark::State& state) {
  uint32_t seed = 1000;
  int64_t steps = 0;
  for (auto _ : state) {
    BenchGame game;
    game.SetUp();
    game.Play(seed, static_cast<int>(state.range(0)));
    game.TearDown();
    steps += state.range(0);
    if (::testing::Test::HasFailure()) {
      state.SkipWithError(("seed " + std::to_string(seed) + " failed; see above").c_str());
      break;
    }
    ++seed;
  }
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

BENCHMARK(PlayRandomGames)->Arg(2000)->Iterations(20)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
