// The program window of the largest shipped model built and shown, offscreen, as the
// Program command or a move opens it (goal: under 50 ms). The supervisor right holds (no
// supervisor password), so every parameter but pads and slaves has its row; readings and
// settings are known. Argument: rows per column.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchModels.hpp"
#include "OffscreenApp.hpp"
#include "document/VlxDoc.hpp"
#include "network/Node.hpp"
#include "views/PrgView.hpp"

namespace {

using namespace Velmara;

// A document on a line where nobody answers, with the model at address 7 and its values known.
std::unique_ptr<VlxDoc> OpenDocument(const std::wstring& code, int rows) {
  VlxDoc::Setup setup;
  setup.comm_.ops.receiveReadings = [](int, std::size_t, VUC&, const SerComm::SerialLogSink&) { return false; };
  setup.comm_.ops.receiveSettings = setup.comm_.ops.receiveReadings;
  setup.comm_.ops.broadcasts = [](const SerComm::PressureSlots&, SerComm::PressureDueTimes&,
                                  const SerComm::SerialLogSink&) {};
  auto doc = std::make_unique<VlxDoc>(setup);
  if (!doc->OnNewDocument() || !doc->AddInstrument(7, code) || !doc->SetRowsPerColumn(rows)) return nullptr;
  return doc;
}

void ProgramViewOfLargestModel(benchmark::State& state) {
  OffscreenApp();
  const std::wstring& code = LargestModelOrSkip(state);
  if (code.empty()) return;
  auto doc = OpenDocument(code, static_cast<int>(state.range(0)));
  if (!doc) {
    state.SkipWithError("no document");
    return;
  }
  // Values known, as after the first receptions (the line is idle: nothing else touches the node).
  Node& node = const_cast<Node&>(*doc->FindNode(7));
  KnowDefaultReadings(node);
  KnowDefaultSettings(node);

  std::size_t rows = 0;
  for (auto _ : state) {
    PrgView view(*doc, boost::any(7));
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    view.viewport()->repaint();
    rows = view.Grid().rows_.size();
  }
  state.SetLabel(std::string(code.begin(), code.end()) + ", " + std::to_string(node.Params().size()) +
                 " parameters, " + std::to_string(rows) + " form rows");
}
BENCHMARK(ProgramViewOfLargestModel)->Arg(44)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
