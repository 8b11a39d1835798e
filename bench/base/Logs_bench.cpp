// The serial troubleshooting log at its heaviest: every record of the line, each written
// straight to the file. Prints the cost of one line and what 100 lines a second take of
// one core, beside stdio's buffered writing (which leaves the file stale) for comparison.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/LockedLog.hpp"

namespace {

namespace fs = std::filesystem;

// A troubleshooting line as the serial layer writes it: time stamp, direction, record.
const std::wstring kLine = L"\n1797207080 00:11:20 12/14/26 Rx from nr. 7: :10000000FF7F00C80064012C00000000000000004B";

fs::path TempLog() {
  char name[] = "/tmp/nv-bench-logXXXXXX";
  const char* dir = ::mkdtemp(name);
  return fs::path(dir != nullptr ? dir : "/tmp") / "VL_Ser_Comm_Log_W.txt";
}

void Report(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations());
  // Seconds of CPU per line times 100 lines a second: the share of one core.
  state.counters["core_share_at_100_lines_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 100.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SerialLogLineWrittenThrough(benchmark::State& state) {
  const fs::path file = TempLog();
  Velmara::LockedLog log(Velmara::LockedLog::Fallback::StdOut);
  log.Open(file);
  for (auto _ : state) log << kLine;
  Report(state);
  log.Close();
  fs::remove_all(file.parent_path());
}
BENCHMARK(BM_SerialLogLineWrittenThrough);

void BM_SerialLogLineBufferedStdio(benchmark::State& state) {
  const fs::path file = TempLog();
  std::FILE* out = std::fopen(file.c_str(), "a");
  const std::string line(kLine.begin(), kLine.end());
  for (auto _ : state) std::fwrite(line.data(), 1, line.size(), out);
  Report(state);
  std::fclose(out);
  fs::remove_all(file.parent_path());
}
BENCHMARK(BM_SerialLogLineBufferedStdio);

}  // namespace

BENCHMARK_MAIN();
