// The windowed program's start-up without the picture's minimum time: resources loaded from
// the shipped XML, templates, main frame and menus, a new document with its threads, the
// window shown maximised; then the shutdown. Goal: under 500 ms.
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "FrameworkBenchMain.hpp"
#include "app/TheApp.hpp"
#include "framework/MdiMainFrame.hpp"

namespace {

using namespace Velmara;

void BM_StartToMainWindowShown(benchmark::State& state) {
  for (auto _ : state) {
    TheApp app;
    const bool started = app.InitInstance({"-nologo"});
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(started && app.Frame().isVisible());
    state.PauseTiming();
    app.ExitInstance();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToMainWindowShown)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return Velmara::RunFrameworkBenchmarks(argc, argv); }
