// Reading instrument images from a simulator paced at 9600 baud on a pseudo-terminal:
// the 40-byte readings image of model K633B1 and a 255-byte raw image, each against the
// line's own limit. One block of n bytes costs a 15-character request, an answer of
// 11 + 2·(n + 1) characters at 10 bits each, and the 20 ms pause between blocks.
// The port's opening (whose discard read waits out a silent line) is measured apart:
// the reads run inside one already open session.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "base/LockedLog.hpp"
#include "base/ProgramFolder.hpp"
#include "catalogue/LoadXmlResources.hpp"
#include "serial/CommSetSimple.hpp"
#include "serial/Operations.hpp"
#include "serial/PortSession.hpp"
#include "serial/sim/ModelInstrument.hpp"
#include "serial/sim/SimEngine.hpp"
#include "serial/sim/SimLink.hpp"

namespace {

namespace SC = Velmara::SerComm;
namespace Sim = Velmara::Sim;

constexpr unsigned kBaud = 9600;
constexpr int kModelAddress = 3;  // K633B1, 40-byte readings
constexpr int kRawAddress = 4;    // 255-byte readings
constexpr std::size_t kRawSize = 255;

// The fastest the line allows for a whole image: characters at 10 bits, plus the pauses.
double LineLimitMs(std::size_t size) {
  double ms = 0;
  for (std::size_t offset = 0; offset < size; offset += SC::kBlockSize) {
    const std::size_t n = std::min(SC::kBlockSize, size - offset);
    const double characters = 15.0 + 11.0 + 2.0 * static_cast<double>(n + 1);
    ms += characters * 10.0 * 1000.0 / kBaud + 20.0;
  }
  return ms;
}

Sim::SimOptions Paced() {
  Sim::SimOptions options;
  options.baud = kBaud;
  return options;
}

// One simulated line for every benchmark: the catalogue, the engine and the PC's port.
struct Line {
  Sim::SimEngine engine{Paced()};
  std::unique_ptr<Sim::SimLink> link;
  SC::CommSetSimple port;
  std::size_t modelSize = 0;
  std::string error;

  Line() {
    // The loader's progress lines would mix with the figures.
    Velmara::ActivityLog().SetFallback(Velmara::LockedLog::Fallback::StdErr);
    if (!Velmara::LoadXmlResources(Velmara::ResourceFolder(), false).empty()) {
      error = "the shipped catalogue did not load";
      return;
    }
    auto model = Sim::ModelInstrument::Build(L"K633B1", kModelAddress, 1, error);
    if (!model) return;
    modelSize = model->Readings().size();
    engine.AddInstrument(kModelAddress, model->Readings(), model->Settings());
    engine.SetReadingsModel(kModelAddress, [m = std::move(*model)](Velmara::VUC& r, const Velmara::VUC& s,
                                                                   double t) mutable { m.Advance(r, s, t); });
    engine.AddInstrument(kRawAddress, Velmara::VUC(kRawSize, 0x5A), {});
    link = std::make_unique<Sim::SimLink>(engine);
    if (!link->ok()) {
      error = "no pseudo-terminal";
      return;
    }
    port.SetPortName(link->DevicePath());
  }
};

Line& TheLine() {
  static Line line;
  return line;
}

void ReadImage(benchmark::State& state, int address) {
  Line& line = TheLine();
  if (!line.error.empty()) {
    state.SkipWithError(line.error.c_str());
    return;
  }
  const std::size_t size = address == kModelAddress ? line.modelSize : kRawSize;
  SC::PortSession session(line.port, {});
  if (!session.IsOpen()) {
    state.SkipWithError("the port did not open");
    return;
  }
  const SC::PortHandle handle = line.port.Handle();
  Velmara::VUC image;
  for (auto _ : state) {
    if (!SC::ReadBlocksOn(*handle, address, size, SC::kRequestReadings, image, {})) {
      state.SkipWithError("a block was not answered");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(size);
  state.counters["line_limit_ms"] = LineLimitMs(size);
}
BENCHMARK_CAPTURE(ReadImage, readings_40_bytes, kModelAddress)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(ReadImage, raw_255_bytes, kRawAddress)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Opening and closing the port on a silent line: dominated by the discard read.
void OpenPort(benchmark::State& state) {
  Line& line = TheLine();
  if (!line.error.empty()) {
    state.SkipWithError(line.error.c_str());
    return;
  }
  for (auto _ : state) {
    SC::PortSession session(line.port, {});
    if (!session.IsOpen()) {
      state.SkipWithError("the port did not open");
      break;
    }
  }
}
BENCHMARK(OpenPort)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
