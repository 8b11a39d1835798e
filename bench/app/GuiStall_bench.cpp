// How long the windows' event loop stalls on a full plant: the windowed program in process
// (offscreen where there is no display) with 254 instruments answering on the simulated
// line and polled, a periodic graphic view of the last 24 hours open for each, the serial
// view on, and a plot update of every view every few seconds, as the scheduler gives it.
// A probe timer fires every 5 ms; its lateness is the stall. Prints the largest stall and
// the 99th percentile. Goal: largest under 50 ms, 99th percentile under 16 ms.
// The line alone gives the serial view a few lines a second; a timer adds LINES a second
// more, as a busier line would.
//   bench_guistall [SECONDS (default 20)] [DAYS of log per instrument (default 3)] [VIEWS (default 254)]
//                  [LINES a second added to the serial view (default 100)]
// VIEWS 0 gives the machine's own stall with the line polled and nothing drawn, for scale.

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "MasterLogFile.hpp"
#include "app/AppMenus.hpp"
#include "app/DocHost.hpp"
#include "app/GraphicCommands.hpp"
#include "app/TheApp.hpp"
#include "base/TimeStamp.hpp"
#include "base/Utf8.hpp"
#include "catalogue/ParamLists.hpp"
#include "document/PortableSerialize.hpp"
#include "document/VlxDoc.hpp"
#include "document/VlxDocF.hpp"
#include "framework/FrameworkApp.hpp"
#include "framework/MdiChildFrame.hpp"
#include "framework/MdiMainFrame.hpp"
#include "framework/Modal.hpp"
#include "framework/StdCommands.hpp"
#include "history/MasterLog.hpp"
#include "network/MAP.hpp"
#include "serial/sim/ModelInstrument.hpp"
#include "serial/sim/SimEngine.hpp"
#include "serial/sim/SimLink.hpp"
#include "views/GphView.hpp"
#include "views/GraphCanvas.hpp"

namespace {

namespace fs = std::filesystem;
using namespace Velmara;

constexpr int kInstruments = 254;
constexpr long kDay = 86400;

int Fail(const std::string& why) {
  std::fprintf(stderr, "bench_guistall: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const int days = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const int views = argc > 3 ? std::clamp(std::atoi(argv[3]), 0, kInstruments) : kInstruments;
  const int serialRate = argc > 4 ? std::clamp(std::atoi(argv[4]), 0, 1000) : 100;

  const fs::path dir = fs::temp_directory_path() / ("nv_guistall_" + std::to_string(::getpid()));
  fs::create_directories(dir / "home");
  // The program's user files stay in the benchmark's folder.
  ::setenv("HOME", (dir / "home").c_str(), 1);
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  } cleanup{dir};

  FrameworkApp qapp(argc, argv);
  TheApp app;
  if (!app.InitInstance({"-nologo"})) return Fail("the program did not start");
  {
    ScopedModalResponder dontSave([](QDialog&) { return static_cast<int>(QMessageBox::No); });
    if (!app.Docs().Close()) return Fail("the new document did not close");
  }

  // The simulated line with every instrument answering.
  Sim::SimEngine engine;
  std::string error;
  for (int a = 1; a <= kInstruments; ++a) {
    auto model = Sim::ModelInstrument::Build(L"K631B5", a, static_cast<std::uint32_t>(a), error);
    if (!model) return Fail(error);
    engine.AddInstrument(a, model->Readings(), model->Settings());
  }
  Sim::SimLink line(engine);
  if (!line.ok()) return Fail("no pseudo-terminal");
  ::setenv("NORVANE_COM1", line.DevicePath().c_str(), 1);

  // The plant's document and each instrument's master log: one line a minute up to now.
  const long now = static_cast<long>(NowSeconds());
  const fs::path document = dir / "plant.vlxd";
  {
    VlxDocF doc;
    for (int a = 1; a <= kInstruments; ++a) doc.pIStd_->net_.Map().InsertNew(a, Node(L"K631B5"));
    doc.pIStd_->net_.SetRxEn(true);
    if (!PortableSerialize(doc, FromUtf8(document.string()), true)) return Fail("the document was not saved");
    const std::size_t image = ImageSize(ReadingParams(Node(L"K631B5").Params()));
    const long lines = days * kDay / 60;
    for (int a = 1; a <= kInstruments; ++a)
      if (!WriteMasterLog(dir / MasterLogFileName(a), image, lines, now - (lines - 1) * 60, 60, LogBytes::Random))
        return Fail("a master log was not written");
  }
  QElapsedTimer clock;
  clock.start();
  if (!app.Docs().Open(QString::fromStdString(document.string()))) return Fail("the document did not open");
  // Opening shows the followed instruments' last day already; the others get theirs here.
  std::vector<bool> viewed(kInstruments + 1, false);
  for (MdiChildFrame* child : app.Frame().Children())
    if (auto* v = qobject_cast<GphView*>(child->View())) viewed[static_cast<std::size_t>(v->State().Address())] = true;
  for (int a = 1; a <= views; ++a)
    if (!viewed[static_cast<std::size_t>(a)] && NewGraphic(app, {a, now - kDay, now, true, false}) == nullptr)
      return Fail("a view did not open");
  if (!app.Document()->Doc().Troubleshooting()) app.Frame().RunCommand(Cmd::kTroubleshoot);
  std::printf("set-up: %d instruments, %d periodic 24-hour views over %d-day logs, serial view %s, %.1f s\n",
              kInstruments, views, days, app.Document()->Doc().Troubleshooting() ? "on" : "off",
              static_cast<double>(clock.elapsed()) / 1000.0);
  std::fflush(stdout);

  // Let the opening reads settle before measuring.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

  constexpr int kProbeMs = 5;
  std::vector<double> lateness;
  QElapsedTimer probeClock;
  qint64 due = 0;
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  probe.setInterval(kProbeMs);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 at = probeClock.nsecsElapsed();
    lateness.push_back(std::max<double>(0.0, static_cast<double>(at - due) / 1e6));
    due = at + kProbeMs * 1'000'000LL;
  });
  // The scheduler's plot update, every view at once.
  int updates = 0;
  QTimer plotUpdate;
  plotUpdate.setInterval(2000);
  double longestSignal = 0;
  QObject::connect(&plotUpdate, &QTimer::timeout, [&] {
    QElapsedTimer signal;
    signal.start();
    app.Document()->Doc().Emit(0, DocSignal::PlotUpdate);
    longestSignal = std::max(longestSignal, static_cast<double>(signal.nsecsElapsed()) / 1e6);
    ++updates;
  });
  // The serial view's extra lines, ten milliseconds apart at 100 a second.
  long serialLines = 0;
  QTimer serialFeed;
  serialFeed.setTimerType(Qt::PreciseTimer);
  if (serialRate > 0) serialFeed.setInterval(1000 / serialRate);
  QObject::connect(&serialFeed, &QTimer::timeout, [&] {
    app.Document()->Doc().SerialTroubleshootText(L"Tx: 1B 30 31 52 30 30 32 38 03 bench line " +
                                                   std::to_wstring(++serialLines) + L"\n");
  });
  // The replots done, to show the views really draw while the probe runs.
  long replots = 0;
  int viewCount = 0;
  for (MdiChildFrame* child : app.Frame().Children())
    if (auto* v = qobject_cast<GphView*>(child->View())) {
      ++viewCount;
      QObject::connect(&v->Canvas(), &QCustomPlot::afterReplot, [&replots] { ++replots; });
    }
  probeClock.start();
  due = kProbeMs * 1'000'000LL;
  probe.start();
  plotUpdate.start();
  if (serialRate > 0) serialFeed.start();
  // The timers stop before the loop ends: the program's own shutdown waits for the line in
  // a loop of its own, which is not the windows' stall.
  QTimer::singleShot(seconds * 1000, [&] {
    probe.stop();
    plotUpdate.stop();
    serialFeed.stop();
    QCoreApplication::quit();
  });
  QCoreApplication::exec();

  std::sort(lateness.begin(), lateness.end());
  const auto at = [&](double q) {
    return lateness.empty() ? 0.0 : lateness[std::min(lateness.size() - 1, static_cast<std::size_t>(q * lateness.size()))];
  };
  std::printf("probe every %d ms for %d s, %d plot updates: %zu probes, stall max %.1f ms, p99 %.1f ms, p50 %.2f ms"
              " (goal max < 50 ms, p99 < 16 ms)\n",
              kProbeMs, seconds, updates, lateness.size(), lateness.empty() ? 0.0 : lateness.back(), at(0.99),
              at(0.5));
  std::printf("the plot update signal itself took at most %.1f ms; %ld replots of %d views; %ld lines added to the"
              " serial view\n",
              longestSignal, replots, viewCount, serialLines);
  std::fflush(stdout);
  app.ExitInstance();
  return 0;
}
