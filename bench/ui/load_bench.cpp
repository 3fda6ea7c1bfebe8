// Loading and closing a window of forty units (target: median under 5 ms).
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include "demo_layout.h"
#include "frame.h"

namespace {

void LoadAndCloseFortyUnits(benchmark::State& state) {
  for (auto _ : state) {
    LoadWindow(FortyUnitWindow, NoOwner, false);
    CloseWindow(FortyUnitWindow);
    // What the message loop does between two handlers.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(LoadAndCloseFortyUnits)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  InitPlatform(argc, argv);
  RegisterDemoLayouts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
