// Start-up load of the shipped resources: dictionary, completeness test, catalogue.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

#include "base/LockedLog.hpp"
#include "base/ProgramFolder.hpp"
#include "catalogue/LoadXmlResources.hpp"

namespace {

void StartupLoad(benchmark::State& state) {
  // The loader's progress lines would flood the output.
  Velmara::ActivityLog().SetTap([](std::string_view) {});
  const auto folder = Velmara::ResourceFolder();
  for (auto _ : state) {
    const std::wstring failure = Velmara::LoadXmlResources(folder, false);
    if (!failure.empty()) {
      state.SkipWithError("the shipped resources did not load");
      break;
    }
  }
  Velmara::ActivityLog().SetTap({});
}
BENCHMARK(StartupLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
