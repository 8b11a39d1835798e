// The program form of the largest shipped model: its grid and the texts of every control,
// as a window computes them when it opens (goal: building and showing under 50 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "BenchModels.hpp"
#include "network/Node.hpp"
#include "views/ProgramForm.hpp"

namespace {

using namespace Velmara;


void ProgramFormOfLargestModel(benchmark::State& state) {
  const std::wstring& code = LargestModelOrSkip(state);
  if (code.empty()) return;
  Node node(code);
  const InstrPars settings = KnowDefaultSettings(node);
  const InstrPars values = node.Values();
  for (auto _ : state) {
    const FormGrid grid = LayoutProgramForm(node.Params(), node.VIPOFrm(), node.VIPOFrmSub(),
                                            node.VIPOFrmGrp(),
                                            {static_cast<int>(state.range(0)), true, true});
    auto readings = FormReadingTexts(grid, node.Params(), values, false, true);
    auto shown = FormSettingTexts(grid, node.Params(), settings, true, true);
    benchmark::DoNotOptimize(readings.data());
    benchmark::DoNotOptimize(shown.data());
  }
  state.SetLabel(std::string(code.begin(), code.end()) + ", " +
                 std::to_string(node.Params().size()) + " parameters");
}
BENCHMARK(ProgramFormOfLargestModel)->Arg(44)->Arg(7)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
