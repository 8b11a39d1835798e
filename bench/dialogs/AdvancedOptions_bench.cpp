// Opening the advanced options dialog of the largest shipped model: the control table and
// its fill (goal: the dialog open under 100 ms), and an accept.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchModels.hpp"
#include "dialogs/AdvancedOptions.hpp"
#include "network/Node.hpp"

namespace {

using namespace Velmara;


// The node, its option lists and its values are prepared once outside the timed loop. Each
// iteration builds and fills a fresh table, so one iteration costs about what opening the dialog
// does. When no model loaded, the function returns at once, and LargestModelOrSkip has already
// marked the skip.
void AdvancedOptionsOpen(benchmark::State& state) {
  const std::wstring& code = LargestModelOrSkip(state);
  if (code.empty()) return;
  Node node(code);
  KnowDefaultSettings(node);
  const OptionLists lists = OptionListsOf(node);
  const MoreValues values{node.Values(), node.ReadingsValid(), node.SettingsValid(), true};
  for (auto _ : state) {
    MoreTable table = BuildMoreTable(node.Params(), lists, true);
    FillMoreTable(table, node.Params(), lists, values);
    benchmark::DoNotOptimize(table.cells_.data());
  }
  // The label is the model code, with each wide character converted to char.
  state.SetLabel(std::string(code.begin(), code.end()));
}
BENCHMARK(AdvancedOptionsOpen)->Unit(benchmark::kMicrosecond);

// The table is built only once. Each iteration puts the defaults back into the parameters, fills
// the table from them and accepts it into lists, so every accept starts from the same values.
void AdvancedOptionsDefaultsAndAccept(benchmark::State& state) {
  const std::wstring& code = LargestModelOrSkip(state);
  if (code.empty()) return;
  Node node(code);
  OptionLists lists = OptionListsOf(node);
  MoreTable table = BuildMoreTable(node.Params(), lists, true);
  for (auto _ : state) {
    PutMoreDefaults(node.Params(), lists);
    FillMoreTable(table, node.Params(), lists, {node.Values(), false, false, true});
    AcceptMoreTable(table, lists);
    benchmark::DoNotOptimize(lists.frm_.data());
  }
}
BENCHMARK(AdvancedOptionsDefaultsAndAccept)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
