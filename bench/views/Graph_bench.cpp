// The graphic view on a long history: 100,000 samples of 8 plotted parameters read from a
// generated master log, drawn offscreen at 1280 x 900. The model K633B1 has a 40-byte
// readings image. Argument 0: random bytes, every curve a band filling its strip (the
// worst case for drawing); argument 1: slowly rising bytes, curves like room readings.

#include <benchmark/benchmark.h>

#include <QtWidgets/QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchModels.hpp"
#include "MasterLogFile.hpp"
#include "catalogue/InstrTables.hpp"
#include "catalogue/ParamLists.hpp"
#include "history/HistoryReader.hpp"
#include "views/GphView.hpp"
#include "views/GraphCanvas.hpp"
#include "views/GraphPaper.hpp"

namespace {

namespace fs = std::filesystem;
namespace VL = Velmara;

constexpr long kSamples = 100'000;
constexpr std::size_t kStrips = 8;
constexpr long kStart = 1'300'000'000;
constexpr long kStep = 60;
constexpr long kEnd = kStart + (kSamples - 1) * kStep;
constexpr int kWidth = 1280;
constexpr int kHeight = 900;

struct GraphFixture {
  VL::ParList params;
  std::vector<VL::HistorySeries> series;
  fs::path folder;
  fs::path file;
  std::string error;

  explicit GraphFixture(bool smooth) {
    if (!VL::LoadShippedResources()) {
      error = "the shipped resources did not load";
      return;
    }
    params = VL::InstrByCode(L"K633B1")->Params();
    const VL::ParList readings = VL::ReadingParams(params);
    if (readings.size() < kStrips) {
      error = "K633B1 has fewer than 8 readings";
      return;
    }
    for (std::size_t k = 0; k < readings.size(); ++k)
      series.push_back({L"P" + std::to_wstring(k), k < kStrips});
    const std::size_t size = VL::ImageSize(readings);
    folder = fs::temp_directory_path() /
             ("nv_graph_bench_" + std::to_string(::getpid()) + (smooth ? "_smooth" : "_noise"));
    fs::create_directories(folder);
    file = folder / "VL_Master_Log_0001.txt";
    if (!VL::WriteMasterLog(file, size, kSamples, kStart, kStep, smooth ? VL::LogBytes::Rising : VL::LogBytes::Random))
      error = "the master log could not be written";
  }
  ~GraphFixture() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

GraphFixture& Fixture(const benchmark::State& state) {
  static GraphFixture noise(false);
  static GraphFixture smooth(true);
  return state.range(0) == 0 ? noise : smooth;
}

// Read, build, lay out, style: what a rebuild does before the plot is drawn.
void Rebuild(VL::GraphCanvas& canvas, const GraphFixture& f) {
  VL::HistoryData h = VL::ReadHistory(f.params, f.series, f.file, kStart, kEnd, false);
  VL::GraphPlot plot = VL::BuildGraph(std::move(h), kStart, L"K633B1 from ... to ...", L"").plot_;
  const VL::GraphLayout layout = VL::LayoutOf(plot, L"Time");
  canvas.ShowPlot(std::move(plot), layout);
  canvas.ApplyStyle(VL::StyleOf(VL::GraphOptions{}, 96, false));
}

// A replot as on screen: the layers into their buffers, then the widget repainted.
void Draw(VL::GraphCanvas& canvas) { canvas.replot(QCustomPlot::rpImmediateRefresh); }

// A shown canvas on the offscreen platform, sized like a maximised child window.
void Open(VL::GraphCanvas& canvas) {
  canvas.resize(kWidth, kHeight);
  canvas.show();
  QApplication::processEvents();
}

bool Ready(benchmark::State& state) {
  const GraphFixture& f = Fixture(state);
  if (!f.error.empty()) state.SkipWithError(f.error.c_str());
  return f.error.empty();
}

void RebuildAndFirstDraw(benchmark::State& state) {
  if (!Ready(state)) return;
  VL::GraphCanvas canvas;
  Open(canvas);
  for (auto _ : state) {
    Rebuild(canvas, Fixture(state));
    Draw(canvas);
  }
  state.counters["strips"] = static_cast<double>(canvas.StripCount());
  state.counters["samples"] = static_cast<double>(canvas.Plot().times_.size());
  // The canvas thins what it draws to at most four samples per pixel column.
  double drawn = 0;
  for (std::size_t i = 0; i < canvas.StripCount(); ++i) drawn += canvas.Curve(i)->dataCount();
  state.counters["drawn"] = drawn;
}
BENCHMARK(RebuildAndFirstDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step in by 2 with its draw; the reset before each step is not timed.
void ZoomStep(benchmark::State& state) {
  if (!Ready(state)) return;
  VL::GraphCanvas canvas;
  Open(canvas);
  Rebuild(canvas, Fixture(state));
  Draw(canvas);
  for (auto _ : state) {
    state.PauseTiming();
    canvas.Zoom(VL::KeyZoom(VL::GraphKey::Zero, 1));
    state.ResumeTiming();
    if (!canvas.Zoom(VL::KeyZoom(VL::GraphKey::Plus, 1))) state.SkipWithError("zoom refused");
    Draw(canvas);
  }
}
BENCHMARK(ZoomStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void PointerText(benchmark::State& state) {
  if (!Ready(state)) return;
  VL::GraphCanvas canvas;
  Open(canvas);
  Rebuild(canvas, Fixture(state));
  Draw(canvas);
  const QRect strip = canvas.Strip(3)->rect();
  int x = strip.left();
  for (auto _ : state) {
    benchmark::DoNotOptimize(canvas.PointerTextAt(QPoint(x, strip.center().y())));
    x = x < strip.right() ? x + 1 : strip.left();
  }
}
BENCHMARK(PointerText)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

void PrintToPdf(benchmark::State& state) {
  if (!Ready(state)) return;
  VL::GraphCanvas canvas;
  Open(canvas);
  Rebuild(canvas, Fixture(state));
  const QString path = QString::fromStdString((Fixture(state).folder / "plot.pdf").string());
  for (auto _ : state)
    if (!VL::WriteGraphPdf(canvas, path, VL::GraphOptions{})) state.SkipWithError("no PDF");
  state.counters["bytes"] = static_cast<double>(fs::file_size(Fixture(state).folder / "plot.pdf"));
}
BENCHMARK(PrintToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plot update of a whole network: 254 periodic views of the last 24 hours, each
// shifted to end now, read again from a long master log (one line a minute, 100,000 lines:
// about 70 days), rebuilt, restyled and drawn at a tiled size. One iteration updates all
// 254 views.
void PeriodicUpdate254(benchmark::State& state) {
  if (!Ready(state)) return;
  const GraphFixture& f = Fixture(state);
  constexpr int kViews = 254;
  constexpr long kDay = 86400;
  std::time_t now = kEnd - kDay;
  VL::GphViewHooks hooks;
  hooks.readHistory_ = [&f](int, long from, long to) {
    return VL::ReadHistory(f.params, f.series, f.file, from, to, false);
  };
  hooks.nodeName_ = [](int) { return std::wstring(L"Room"); };
  hooks.graphOptions_ = [] { return VL::GraphOptions{}; };
  hooks.docTitle_ = [] { return std::wstring(L"plant.vlxd"); };
  hooks.translate_ = [](const VL::StaticDictInd&) { return std::wstring(L" "); };
  hooks.clock_ = [&now] { return now; };
  std::vector<std::unique_ptr<VL::GphView>> views;
  for (int i = 0; i < kViews; ++i) {
    views.push_back(std::make_unique<VL::GphView>(
        VL::GraphViewInfo{i + 1, kEnd - 3 * kDay, kEnd - 2 * kDay, true, false}, hooks));
    views.back()->resize(320, 200);
    views.back()->show();
  }
  QApplication::processEvents();
  std::size_t samples = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // An hour later each time, the day always inside the log.
    now = now + 3600 > kEnd ? kEnd - kDay : now + 3600;
    state.ResumeTiming();
    for (auto& v : views) v->OnSignal(0, VL::DocSignal::PlotUpdate);
    QApplication::processEvents();  // the queued refreshes: shift, read, rebuild, restyle
    for (auto& v : views) v->Canvas().replot(QCustomPlot::rpImmediateRefresh);
    samples = views.front()->Canvas().Plot().times_.size();
  }
  state.counters["views"] = kViews;
  state.counters["samples_per_view"] = static_cast<double>(samples);
}
BENCHMARK(PeriodicUpdate254)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
