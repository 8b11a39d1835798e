// What the status view's repaint of one row costs against a full repaint on a network of
// 254 instruments, and what one serial line costs the serial view with a full ring. Each
// iteration is the signal and the repaint it asks for, offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <memory>
#include <string>
#include <string_view>

#include "base/LockedLog.hpp"
#include "base/ProgramFolder.hpp"
#include "catalogue/LoadXmlResources.hpp"
#include "document/SerialText.hpp"
#include "document/VlxDoc.hpp"
#include "views/SerView.hpp"
#include "views/StsView.hpp"

namespace {

using namespace Velmara;

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_viewwidgets";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

bool LoadCatalogue() {
  static const bool loaded = [] {
    ActivityLog().SetTap([](std::string_view) {});
    SerCommLog().SetTap([](std::string_view) {});
    return LoadXmlResources(ResourceFolder(), false).empty();
  }();
  return loaded;
}

// A document on a line where nobody answers.
std::unique_ptr<VlxDoc> OpenDocument() {
  VlxDoc::Setup setup;
  setup.pause_ = PauseTimes{std::chrono::milliseconds(2000), std::chrono::milliseconds(1)};
  setup.comm_.timing.pass = std::chrono::milliseconds(1);
  setup.comm_.timing.firstSleep = std::chrono::milliseconds(1);
  setup.comm_.ops.receiveReadings = [](int, std::size_t, VUC&, const SerComm::SerialLogSink&) { return false; };
  setup.comm_.ops.receiveSettings = setup.comm_.ops.receiveReadings;
  setup.comm_.ops.broadcasts = [](const SerComm::PressureSlots&, SerComm::PressureDueTimes&,
                                  const SerComm::SerialLogSink&) {};
  setup.comm_.ops.appendMasterLog = [](int, const ParList&, const InstrPars&, const std::filesystem::path&,
                                        MasterLogKind) {
    return false;
  };
  auto doc = std::make_unique<VlxDoc>(setup);
  if (!doc->OnNewDocument()) return nullptr;
  return doc;
}

struct StatusFixture {
  std::unique_ptr<VlxDoc> doc_ = OpenDocument();
  std::unique_ptr<StsView> view_;
  bool ok_ = false;
  StatusFixture() {
    if (!doc_) return;
    for (int a = 1; a <= 254; ++a)
      if (!doc_->AddInstrument(a, L"K631B5")) return;
    view_ = std::make_unique<StsView>(*doc_);
    view_->resize(1000, 700);
    view_->show();
    QApplication::processEvents();
    ok_ = true;
  }
};

void StatusRowRepaint(benchmark::State& state) {
  App();
  if (!LoadCatalogue()) return state.SkipWithError("the shipped resources did not load");
  StatusFixture f;
  if (!f.ok_) return state.SkipWithError("no document");
  int address = 0;
  for (auto _ : state) {
    address = address % 10 + 1;  // rows in sight
    f.doc_->Emit(address, DocSignal::RxOk);
    QApplication::processEvents();
  }
}
BENCHMARK(StatusRowRepaint)->Unit(benchmark::kMicrosecond);

void StatusFullRepaint(benchmark::State& state) {
  App();
  if (!LoadCatalogue()) return state.SkipWithError("the shipped resources did not load");
  StatusFixture f;
  if (!f.ok_) return state.SkipWithError("no document");
  for (auto _ : state) {
    f.view_->viewport()->update();
    QApplication::processEvents();
  }
}
BENCHMARK(StatusFullRepaint)->Unit(benchmark::kMicrosecond);

// A full ring of 10,000 lines; each iteration appends one line and repaints.
void SerialAppendFullRing(benchmark::State& state) {
  App();
  if (!LoadCatalogue()) return state.SkipWithError("the shipped resources did not load");
  auto doc = OpenDocument();
  if (!doc) return state.SkipWithError("no document");
  const std::wstring line = L":02180184000F52 to be sent by PC ... sent, now waiting for \":\" ... received ok\n";
  for (std::size_t i = 0; i <= SerialText::kMaxLines; ++i) doc->SerialTroubleshootText(line);
  SerView view(*doc);
  view.SetTraceShown(state.range(0) != 0);
  view.resize(1000, 700);
  view.show();
  QApplication::processEvents();
  for (auto _ : state) {
    doc->SerialTroubleshootText(line);
    QApplication::processEvents();
  }
  state.counters["lines"] = static_cast<double>(doc->SerialLines().Size());
}
BENCHMARK(SerialAppendFullRing)->Arg(0)->Arg(1)->ArgName("trace")->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
