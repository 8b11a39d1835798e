// A language change with 20 windows open on a network of 30 instruments: the document's
// signal, every window's texts and titles, the menus and the main frame, until the event
// loop is idle again. Goal: under 150 ms. The benchmark's time per iteration is the figure.
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

#include "FrameworkBenchMain.hpp"
#include "app/DocHost.hpp"
#include "app/TheApp.hpp"
#include "app/ViewKinds.hpp"
#include "catalogue/Dictionary.hpp"
#include "document/VlxDoc.hpp"
#include "framework/MdiMainFrame.hpp"

namespace {

using namespace Velmara;

constexpr int kInstruments = 30;

void BM_LanguageChangeWith20Windows(benchmark::State& state) {
  TheApp app;
  if (!app.InitInstance({"-nologo"}) || app.Document() == nullptr) {
    state.SkipWithError("the program did not start");
    return;
  }
  VlxDoc& doc = app.Document()->Doc();
  for (int a = 1; a <= kInstruments; ++a)
    if (!doc.AddInstrument(a, L"K631B5")) {
      state.SkipWithError("no instrument");
      app.ExitInstance();
      return;
    }
  if (Languages().size() < 2) {
    state.SkipWithError("one language only");
    app.ExitInstance();
    return;
  }
  // The one status window the new document opened, then 19 more of every kind.
  for (int i = 0; i < 4; ++i) app.OpenView(ViewKind::Status);
  for (int i = 0; i < 5; ++i) app.OpenView(ViewKind::Options);
  for (int i = 0; i < 4; ++i) app.OpenView(ViewKind::Serial);
  for (int a = 1; a <= 6; ++a) app.OpenView(ViewKind::Program, a);
  QCoreApplication::processEvents();
  const auto windows = app.Frame().Children().size();
  int language = doc.Language();
  for (auto _ : state) {
    language = 1 - language;
    if (!doc.ChangeLanguage(language)) return state.SkipWithError("the language did not change");
    QCoreApplication::processEvents();
  }
  state.counters["windows"] = static_cast<double>(windows);
  state.counters["goal_ms"] = 150;
  std::printf("language change with %zu windows open (goal: under 150 ms)\n", windows);
  app.ExitInstance();
}
BENCHMARK(BM_LanguageChangeWith20Windows)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return Velmara::RunFrameworkBenchmarks(argc, argv); }
