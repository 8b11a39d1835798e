// What the status view's repaint of one row costs against a full repaint on a network of
// 254 instruments, what the options view's repaint costs on that network, and what one
// serial line costs the serial view with a full ring against a full repaint of it. Each
// iteration is the signal and the repaint it asks for, offscreen.

#include <benchmark/benchmark.h>

#include <QScrollBar>

#include <memory>
#include <string>

#include "BenchModels.hpp"
#include "OffscreenApp.hpp"
#include "SilentLine.hpp"
#include "document/SerialText.hpp"
#include "document/VlxDoc.hpp"
#include "views/OptView.hpp"
#include "views/SerView.hpp"
#include "views/StsView.hpp"

namespace {

using namespace Velmara;

// A document on a line where nobody answers.
std::unique_ptr<VlxDoc> OpenDocument() {
  auto doc = std::make_unique<VlxDoc>(Test::SilentLine());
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
  OffscreenApp();
  if (!LoadShippedResources()) return state.SkipWithError("the shipped resources did not load");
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
  OffscreenApp();
  if (!LoadShippedResources()) return state.SkipWithError("the shipped resources did not load");
  StatusFixture f;
  if (!f.ok_) return state.SkipWithError("no document");
  for (auto _ : state) {
    f.view_->viewport()->update();
    QApplication::processEvents();
  }
}
BENCHMARK(StatusFullRepaint)->Unit(benchmark::kMicrosecond);

// The options view of the same network: a repaint with nothing changed, and the repaint a
// reception signal asks for (one row's texts changed).
struct OptionsFixture {
  std::unique_ptr<VlxDoc> doc_ = OpenDocument();
  std::unique_ptr<OptView> view_;
  bool ok_ = false;
  OptionsFixture() {
    if (!doc_) return;
    for (int a = 1; a <= 254; ++a)
      if (!doc_->AddInstrument(a, L"K631B5")) return;
    view_ = std::make_unique<OptView>(*doc_);
    view_->resize(1000, 700);
    view_->show();
    QApplication::processEvents();
    ok_ = true;
  }
};

void OptionsRepaint(benchmark::State& state) {
  OffscreenApp();
  if (!LoadShippedResources()) return state.SkipWithError("the shipped resources did not load");
  OptionsFixture f;
  if (!f.ok_) return state.SkipWithError("no document");
  for (auto _ : state) {
    f.view_->viewport()->update();
    QApplication::processEvents();
  }
}
BENCHMARK(OptionsRepaint)->Unit(benchmark::kMicrosecond);

void OptionsReceptionRepaint(benchmark::State& state) {
  OffscreenApp();
  if (!LoadShippedResources()) return state.SkipWithError("the shipped resources did not load");
  OptionsFixture f;
  if (!f.ok_) return state.SkipWithError("no document");
  int address = 0;
  for (auto _ : state) {
    address = address % 10 + 1;
    f.doc_->Emit(address, DocSignal::RxOk);
    QApplication::processEvents();
  }
}
BENCHMARK(OptionsReceptionRepaint)->Unit(benchmark::kMicrosecond);

// A serial view on a full ring of 10,000 lines, shown at the bottom.
struct SerialFixture {
  std::unique_ptr<VlxDoc> doc_ = OpenDocument();
  std::unique_ptr<SerView> view_;
  const std::wstring line_ = L":02180184000F52 to be sent by PC ... sent, now waiting for \":\" ... received ok\n";
  bool ok_ = false;
  explicit SerialFixture(bool trace) {
    if (!doc_) return;
    for (std::size_t i = 0; i <= SerialText::kMaxLines; ++i) doc_->SerialTroubleshootText(line_);
    view_ = std::make_unique<SerView>(*doc_);
    view_->SetTraceShown(trace);
    view_->resize(1000, 700);
    view_->show();
    QApplication::processEvents();
    ok_ = true;
  }
};

// Each iteration appends one line and repaints. Goal: under 2 ms.
void SerialAppendFullRing(benchmark::State& state) {
  OffscreenApp();
  if (!LoadShippedResources()) return state.SkipWithError("the shipped resources did not load");
  SerialFixture f(state.range(0) != 0);
  if (!f.ok_) return state.SkipWithError("no document");
  for (auto _ : state) {
    f.doc_->SerialTroubleshootText(f.line_);
    QApplication::processEvents();
  }
  state.counters["lines"] = static_cast<double>(f.doc_->SerialLines().Size());
}
BENCHMARK(SerialAppendFullRing)->Arg(0)->Arg(1)->ArgName("trace")->Iterations(100)->Unit(benchmark::kMicrosecond);

// The same while the user looks at older lines halfway up.
void SerialAppendScrolledUp(benchmark::State& state) {
  OffscreenApp();
  if (!LoadShippedResources()) return state.SkipWithError("the shipped resources did not load");
  SerialFixture f(false);
  if (!f.ok_) return state.SkipWithError("no document");
  f.view_->verticalScrollBar()->setValue(f.view_->verticalScrollBar()->maximum() / 2);
  QApplication::processEvents();
  for (auto _ : state) {
    f.doc_->SerialTroubleshootText(f.line_);
    QApplication::processEvents();
  }
}
BENCHMARK(SerialAppendScrolledUp)->Iterations(100)->Unit(benchmark::kMicrosecond);

// For comparison: the whole viewport of the full ring drawn again.
void SerialFullRepaint(benchmark::State& state) {
  OffscreenApp();
  if (!LoadShippedResources()) return state.SkipWithError("the shipped resources did not load");
  SerialFixture f(state.range(0) != 0);
  if (!f.ok_) return state.SkipWithError("no document");
  for (auto _ : state) {
    f.view_->viewport()->update();
    QApplication::processEvents();
  }
}
BENCHMARK(SerialFullRepaint)->Arg(0)->Arg(1)->ArgName("trace")->Iterations(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
