// Reading a master log back: a whole ten-year log, its last week and day, and `wc -l` on
// the same file for scale. The model K633B1 has a 40-byte readings image.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "BenchModels.hpp"
#include "MasterLogFile.hpp"
#include "catalogue/InstrTables.hpp"
#include "catalogue/ParamLists.hpp"
#include "history/HistoryReader.hpp"

namespace {

namespace fs = std::filesystem;
namespace VL = Velmara;

constexpr long kLines = 1'000'000;
constexpr long kStart = 1'300'000'000;
constexpr long kStep = 300;  // one registration every five minutes: about 9.5 years
constexpr long kEnd = kStart + (kLines - 1) * kStep;

// The shipped catalogue and a generated master log, made once for every benchmark.
struct LogFixture {
  VL::ParList params;
  fs::path folder;
  fs::path file;
  std::string error;

  LogFixture() {
    if (!VL::LoadShippedResources()) {
      error = "the shipped resources did not load";
      return;
    }
    params = VL::InstrByCode(L"K633B1")->Params();
    const std::size_t size = VL::ImageSize(VL::ReadingParams(params));
    folder = fs::temp_directory_path() / ("nv_history_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    file = folder / "VL_Master_Log_0001.txt";
    if (!VL::WriteMasterLog(file, size, kLines, kStart, kStep, VL::LogBytes::Random))
      error = "the master log could not be written";
  }
  ~LogFixture() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

LogFixture& Fixture() {
  static LogFixture fixture;
  return fixture;
}

void Read(benchmark::State& state, long from, long to, VL::HistoryScan scan = VL::HistoryScan::FromStart) {
  LogFixture& f = Fixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  std::size_t samples = 0;
  for (auto _ : state) {
    const VL::HistoryData h = VL::ReadHistory(f.params, {}, f.file, from, to, true, scan);
    samples = h.times_.size();
    benchmark::DoNotOptimize(h.values_.data());
  }
  state.counters["samples"] = static_cast<double>(samples);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(f.file)));
}

void ReadWholeLog(benchmark::State& state) { Read(state, kStart, kEnd); }
BENCHMARK(ReadWholeLog)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same by one thread, as a short log is read.
void ReadWholeLogOneThread(benchmark::State& state) {
  LogFixture& f = Fixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  for (auto _ : state) {
    const VL::HistoryData h =
        VL::ReadHistoryInParts(f.params, {}, f.file, kStart, kEnd, true, VL::HistoryScan::FromStart, 0);
    benchmark::DoNotOptimize(h.values_.data());
  }
}
BENCHMARK(ReadWholeLogOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// Parsing alone: the same lines streamed to a sink that keeps nothing.
void StreamWholeLogDiscard(benchmark::State& state) {
  LogFixture& f = Fixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  struct Discard : VL::HistorySink {
    double sum = 0;
    void Sample(long t, const double* v) override { sum += static_cast<double>(t) + v[0]; }
  };
  for (auto _ : state) {
    Discard sink;
    std::vector<std::wstring> labels;
    VL::StreamHistory(f.params, {}, f.file, kStart, kEnd, true, labels, sink, VL::HistoryScan::FromStart);
    benchmark::DoNotOptimize(sink.sum);
  }
}
BENCHMARK(StreamWholeLogDiscard)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadLastWeek(benchmark::State& state) { Read(state, kEnd - 7 * 86400, kEnd); }
BENCHMARK(ReadLastWeek)->Unit(benchmark::kMillisecond)->UseRealTime();

// The last 24 hours as the first read of the log does it (from the first line), and as
// every later read does it, from the time index the first one left.
void ReadLastDayFirst(benchmark::State& state) { Read(state, kEnd - 86400, kEnd); }
BENCHMARK(ReadLastDayFirst)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadLastDayIndexed(benchmark::State& state) {
  VL::ForgetHistoryIndexes();
  Read(state, kEnd - 86400, kEnd, VL::HistoryScan::Indexed);
}
BENCHMARK(ReadLastDayIndexed)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: counting the same file's lines.
void WcLines(benchmark::State& state) {
  LogFixture& f = Fixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  const std::string command = "wc -l '" + f.file.string() + "' >/dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("wc -l failed");
}
BENCHMARK(WcLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
