// What opening a menu costs the program with a full line: 254 instruments in the document,
// a status view active, each popup's update handlers asked as before it opens. Also the
// update of every command's action that a change of the active window costs.
// Goal: under 2 ms a menu. Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/DocHost.hpp"
#include "app/TheApp.hpp"
#include "app/ViewKinds.hpp"
#include "catalogue/InstrTables.hpp"
#include "document/VlxDoc.hpp"
#include "framework/FrameworkApp.hpp"
#include "framework/MdiMainFrame.hpp"

namespace {

using namespace Velmara;

constexpr int kInstruments = 254;

// Every popup of the bar, however deep, with its title path ("Edit/Format options").
void CollectPopups(QMenu* menu, const std::string& path, std::vector<std::pair<std::string, QMenu*>>& out) {
  out.emplace_back(path, menu);
  for (QAction* action : menu->actions()) {
    if (action->menu() != nullptr)
      CollectPopups(action->menu(), path + "/" + action->menu()->title().remove('&').toStdString(), out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  FrameworkApp qapp(argc, argv);
  benchmark::Initialize(&argc, argv);

  TheApp app;
  if (!app.InitInstance({"-nologo"}) || app.Document() == nullptr) {
    std::fprintf(stderr, "the program did not start\n");
    return 1;
  }
  VlxDoc& doc = app.Document()->Doc();
  const std::wstring code = InstrCodes().front();
  for (int address = 1; address <= kInstruments; ++address) {
    if (!doc.AddInstrument(address, code)) {
      std::fprintf(stderr, "instrument %d was not added\n", address);
      return 1;
    }
  }
  app.OpenView(ViewKind::Status);
  QCoreApplication::processEvents();
  std::printf("instruments in the document: %zu\n", doc.Addresses().size());

  std::vector<std::pair<std::string, QMenu*>> popups;
  for (QAction* top : app.Frame().menuBar()->actions()) {
    if (top->menu() != nullptr) CollectPopups(top->menu(), top->menu()->title().remove('&').toStdString(), popups);
  }
  for (const auto& [name, menu] : popups) {
    benchmark::RegisterBenchmark(("BM_MenuUpdate/" + name).c_str(), [menu = menu](benchmark::State& state) {
      for (auto _ : state) Q_EMIT menu->aboutToShow();
    })->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("BM_EveryActionOnChildChange", [&app](benchmark::State& state) {
    for (auto _ : state) app.Frame().UpdateActions();
    state.counters["actions"] = static_cast<double>(app.Frame().ActionCommands().size());
  })->Unit(benchmark::kMicrosecond);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  app.ExitInstance();
  return 0;
}
