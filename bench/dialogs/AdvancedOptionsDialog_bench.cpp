// Opening the advanced options dialog of the largest shipped model as a person sees it:
// the control table, every control created, placed and filled, and the dialog shown
// maximised, offscreen (goal: under 100 ms). Also the edit dialog 141 for comparison.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchModels.hpp"
#include "OffscreenApp.hpp"
#include "dialogs/EOMore.hpp"
#include "dialogs/InstrEdit.hpp"

namespace {

using namespace Velmara;

void AdvancedOptionsDialogOpen(benchmark::State& state) {
  OffscreenApp();
  const std::wstring& code = LargestModelOrSkip(state);
  if (code.empty()) return;
  Node node(code);
  KnowDefaultSettings(node);
  const OptionLists lists = OptionListsOf(node);
  const MoreValues values{node.Values(), node.ReadingsValid(), node.SettingsValid(), true};
  std::size_t controls = 0;
  for (auto _ : state) {
    EOMore dialog(node.Params(), lists, values, true);
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.show();
    QApplication::processEvents();
    controls = static_cast<std::size_t>(dialog.Canvas()->children().size());
    dialog.hide();
  }
  state.SetLabel(std::string(code.begin(), code.end()) + ", " + std::to_string(node.Params().size()) +
                 " parameters, " + std::to_string(controls) + " controls");
}
BENCHMARK(AdvancedOptionsDialogOpen)->Unit(benchmark::kMillisecond);

// The part of the above before the dialog is shown: the controls created, placed, filled.
void AdvancedOptionsDialogBuild(benchmark::State& state) {
  OffscreenApp();
  const std::wstring& code = LargestModelOrSkip(state);
  if (code.empty()) return;
  Node node(code);
  const OptionLists lists = OptionListsOf(node);
  const MoreValues values{node.Values(), false, false, true};
  for (auto _ : state) {
    EOMore dialog(node.Params(), lists, values, true);
    benchmark::DoNotOptimize(dialog.Canvas());
  }
}
BENCHMARK(AdvancedOptionsDialogBuild)->Unit(benchmark::kMillisecond);

void EditDialogOpen(benchmark::State& state) {
  OffscreenApp();
  const std::wstring& code = LargestModelOrSkip(state);
  if (code.empty()) return;
  Node node(code);
  for (auto _ : state) {
    InstrEdit dialog(1, node, true, true);
    dialog.show();
    QApplication::processEvents();
    dialog.hide();
  }
}
BENCHMARK(EditDialogOpen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
