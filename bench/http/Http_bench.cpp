// The remote status's bodies for a full network of 254 instruments of the largest model,
// every reading received: /metrics, /api/v1/instruments and the status page, through the
// routes as a request gets them.
#include <benchmark/benchmark.h>

#include "BenchModels.hpp"
#include "http/HttpRender.hpp"
#include "http/HttpRoutes.hpp"
#include "http/SnapshotPublisher.hpp"

namespace Velmara {
namespace {

std::shared_ptr<StatusSnapshot> FullNetwork(benchmark::State& state) {
  const std::wstring& model = LargestModelOrSkip(state);
  if (model.empty()) return nullptr;
  auto snap = std::make_shared<StatusSnapshot>();
  snap->open_ = true;
  snap->rxOn_ = true;
  snap->header_ = {"Name", "Link", "Alarm", "Status"};
  for (int address = 1; address <= 254; ++address) {
    Node node(model);
    NodeOpt o = node.Opt();
    o.nm_ = L"Room " + std::to_wstring(address);
    node.SetOpt(o);
    KnowDefaultReadings(node);
    KnowDefaultSettings(node);
    InstrumentState s = InstrumentStateOf(address, node, false, Rgb{});
    s.lastReadings_ = 1797200000;
    snap->instruments_.push_back(std::move(s));
  }
  snap->ops_[{"receive_readings", "ok"}] = 1000;
  return snap;
}

void Serve(benchmark::State& state, const char* target) {
  const auto snap = FullNetwork(state);
  if (!snap) return;
  SnapshotBox box;
  box.Publish(snap);
  box.Beat(1797200100);
  const HttpRoutes routes(box, "", {}, [] { return std::time_t{1797200100}; });
  std::size_t bytes = 0;
  for (auto _ : state) {
    const HttpResponse r = routes.Handle({"GET", target, "", ""});
    bytes = r.Body().size();
    benchmark::DoNotOptimize(r.Body().data());
  }
  std::size_t readings = 0;
  for (const auto& s : snap->instruments_)
    for (const auto& p : s.params_) readings += p.reading_;
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["readings"] = static_cast<double>(readings);
}

void BM_Metrics254(benchmark::State& state) { Serve(state, "/metrics"); }
void BM_InstrumentsJson254(benchmark::State& state) { Serve(state, "/api/v1/instruments"); }
void BM_StatusPage254(benchmark::State& state) { Serve(state, "/"); }

// What the first request after each change of the document pays for the list.
void BM_InstrumentsJsonRender254(benchmark::State& state) {
  const auto snap = FullNetwork(state);
  if (!snap) return;
  for (auto _ : state) benchmark::DoNotOptimize(InstrumentsJson(*snap).size());
}
BENCHMARK(BM_InstrumentsJsonRender254)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Metrics254)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstrumentsJson254)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusPage254)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Velmara

BENCHMARK_MAIN();
