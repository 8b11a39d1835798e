#include "views/GphView.hpp"

#include <gtest/gtest.h>

#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtCore/QElapsedTimer>
#include <QtCore/QStringList>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <stdexcept>
#include <utility>
#include <vector>

#include "HistoryFakes.hpp"
#include "LogCapture.hpp"
#include "OffscreenApplication.hpp"
#include "PageRecorder.hpp"
#include "TempDir.hpp"
#include "base/LockedLog.hpp"
#include "framework/FileDialogs.hpp"
#include "framework/Modal.hpp"
#include "framework/PrintJob.hpp"
#include "framework/StdCommands.hpp"
#include "views/GraphCanvas.hpp"
#include "views/GraphPaper.hpp"

namespace VL = Velmara;

namespace {

constexpr long kWeek = 7 * 86400;
constexpr long kT = 1299225903;

// The document side of a view: a history of `samples` samples of two parameters, a clock
// the test sets, and what the view asked for.
struct FakeDocument {
  std::size_t samples = 5;
  std::string error;
  std::time_t now = 0;
  std::vector<std::pair<long, long>> reads;
  std::vector<int> plotUpdateSteps;
  QString status = "not cleared";
  // The reads started away from the GUI thread, waiting for their histories.
  std::vector<std::function<void(VL::HistoryData)>> started;

  VL::GphViewHooks AsyncHooks() {
    VL::GphViewHooks h = Hooks();
    h.startRead_ = [this](int, long from, long to, std::function<void(VL::HistoryData)> done) {
      reads.emplace_back(from, to);
      started.push_back(std::move(done));
    };
    return h;
  }

  // The history the document gives now.
  VL::HistoryData History() const {
    VL::HistoryData d;
    d.labels_ = {L"T", L"H"};
    d.values_.resize(2);
    for (std::size_t j = 0; j < samples; ++j) {
      d.times_.push_back(static_cast<long>(60 * j));
      d.values_[0].push_back(20.0 + static_cast<double>(j));
      d.values_[1].push_back(50.0 - static_cast<double>(j));
    }
    d.error_ = error;
    return d;
  }

  VL::GphViewHooks Hooks() {
    VL::GphViewHooks h;
    h.readHistory_ = [this](int, long from, long to) {
      reads.emplace_back(from, to);
      return History();
    };
    h.nodeName_ = [](int) { return std::wstring(L"Cella 3"); };
    h.graphOptions_ = [] { return VL::GraphOptions{}; };
    h.docTitle_ = [] { return std::wstring(L"plant.vlxd"); };
    h.translate_ = [](const VL::StaticDictInd& token) { return L" " + token.Text() + L" "; };
    h.clock_ = [this] { return now; };
    h.plotUpdateStep_ = [this](int address) { plotUpdateSteps.push_back(address); };
    h.status_ = [this](const QString& text) { status = text; };
    return h;
  }
};

class GphViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Velmara::Test::StartOffscreenApplication(); }

  const VL::Test::RomeClock clock_;
  FakeDocument doc_;
};

}  // namespace

TEST_F(GphViewTest, OpensWithOneStripPerParameterAndItsTitle) {
  VL::GphView view({7, kT - kWeek, kT, false, false}, doc_.Hooks());

  QApplication::processEvents();

  EXPECT_EQ(doc_.reads, (std::vector<std::pair<long, long>>{{kT - kWeek, kT}}));
  EXPECT_EQ(view.Canvas().StripCount(), 2u);
  EXPECT_EQ(view.windowTitle(), "plant.vlxd CTW_Graphic_Title Cella 3");
  EXPECT_EQ(doc_.status, "");
}

TEST_F(GphViewTest, APeriodicViewTakesTheShiftOnSignal12AtTheClocksTime) {
  VL::GphView view({7, 1000, 1000 + kWeek, true, false}, doc_.Hooks());
  QApplication::processEvents();
  doc_.now = kT;

  view.OnSignal(0, VL::DocSignal::Tick);
  view.OnSignal(0, VL::DocSignal::PlotUpdate);
  QApplication::processEvents();

  EXPECT_EQ(doc_.plotUpdateSteps, std::vector<int>{7});
  ASSERT_EQ(doc_.reads.size(), 2u);
  EXPECT_EQ(doc_.reads[1], std::make_pair(kT - kWeek, kT));
  EXPECT_EQ(view.State().From(), kT - kWeek);
  EXPECT_EQ(view.Canvas().StripCount(), 2u);
}

// The texts a canvas draws on a 96 dpi page of its own size.
QStringList DrawnTexts(VL::GraphCanvas& canvas) {
  VL::Test::PageRecorder page(canvas.width(), canvas.height(), 96);
  {
    QCPPainter painter(&page);
    canvas.toPainter(&painter, canvas.width(), canvas.height());
  }
  QStringList texts;
  for (const VL::Test::RecordedText& t : page.Engine().texts_) texts << t.text_;
  return texts;
}

// Too few samples to draw, or a master log that cannot be read: the window says so in
// its middle and in the status line instead of staying blank.
TEST_F(GphViewTest, AViewWithoutAPlotSaysWhyInItsWindowAndStatusLine) {
  const std::wstring noReadings = VL::GraphNoReadingsText(kT - kWeek, kT, VL::GraphOptions{}.dteFmt_.v_.s_);
  struct Case {
    std::size_t samples;
    const char* error;
    QString says;  // empty: the plot
  };
  const Case cases[] = {
      {0, "", QString::fromStdWString(noReadings)},
      {1, "", QString::fromStdWString(noReadings)},
      {2, "", QString::fromStdWString(noReadings)},
      {3, "", ""},
      {0, "cannot open the master log: No such file or directory", "cannot open the master log: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples);
    doc_.samples = c.samples;
    doc_.error = c.error;
    VL::GphView view({7, kT - kWeek, kT, false, false}, doc_.Hooks());
    view.resize(640, 400);
    view.show();

    QApplication::processEvents();

    const QStringList drawn = DrawnTexts(view.Canvas());
    EXPECT_EQ(view.Canvas().HasPlot(), c.says.isEmpty());
    EXPECT_EQ(view.Canvas().Message(), c.says);
    EXPECT_EQ(drawn.contains(c.says), !c.says.isEmpty()) << drawn.join('|').toStdString();
    EXPECT_EQ(doc_.status, c.says);
  }
  EXPECT_TRUE(noReadings.starts_with(L"No readings between 2011-02-25 "));
}

TEST_F(GphViewTest, SignalSixteenClosesOnlyItsOwnInstrumentsView) {
  VL::GphView view({7, 0, kT, false, false}, doc_.Hooks());
  view.show();
  QApplication::processEvents();

  view.OnSignal(8, VL::DocSignal::Removed);
  EXPECT_TRUE(view.isVisible());
  view.OnSignal(7, VL::DocSignal::Removed);
  EXPECT_FALSE(view.isVisible());
}

TEST_F(GphViewTest, APrintOnlyViewReadsItsHistoryOnlyToPrintIt) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed";
  const VL::Test::TempDir dir;
  VL::GphView view({7, kT - kWeek, kT, false, true}, doc_.Hooks());
  QApplication::processEvents();
  view.OnSignal(7, VL::DocSignal::Edited);
  EXPECT_TRUE(doc_.reads.empty());

  const VL::Test::LogCapture activity(VL::ActivityLog());
  EXPECT_TRUE(view.PrintNoDialog(dir.Path()));

  EXPECT_EQ(doc_.reads.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(dir / "Plot_007_Cella_3_2011_02_25_09_05_03_2011_03_04_09_05_03.pdf"));
  EXPECT_NE(activity.Text().find("No printer: plot of 007 Cella 3"), std::string::npos);
}

// A4 less 10 mm margins at 600 dpi, as a laser printer's page has it, both ways round:
// the whole plot (title, every strip, the time axis with its labels) fills the page,
// in the page's own pixels.
TEST_F(GphViewTest, APrintedPageHoldsTheWholePlotInBothOrientations) {
  struct Page {
    const char* name;
    double widthMm;
    double heightMm;
  };
  const Page pages[] = {{"portrait", 190, 277}, {"landscape", 277, 190}};
  doc_.samples = 300;
  VL::GphView view({7, kT - kWeek, kT, false, false}, doc_.Hooks());
  view.resize(640, 400);
  view.show();
  QApplication::processEvents();
  const VL::GraphStyle screen = view.Canvas().Style();
  for (const Page& p : pages) {
    SCOPED_TRACE(p.name);
    const VL::GraphPageArea area = VL::GraphPageAreaOf(p.widthMm, p.heightMm, 600, 600);
    VL::Test::PageRecorder page(area.width_, area.height_, 600);

    ASSERT_TRUE(VL::PaintGraph(view.Canvas(), page, area, VL::GraphOptions{}));

    const QRectF sheet(0, 0, area.width_, area.height_);
    const auto& texts = page.Engine().texts_;
    const auto find = [&texts](const QString& part) {
      return std::find_if(texts.begin(), texts.end(), [&](const VL::Test::RecordedText& t) { return t.text_.contains(part); });
    };
    const auto title = find("Cella 3");
    ASSERT_NE(title, texts.end());
    EXPECT_LT(title->at_.y(), area.height_ * 0.1);
    // One strip per parameter, each named by its label; the time axis below the last.
    for (const char* label : {"T", "H"})
      EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [&](const VL::Test::RecordedText& t) { return t.text_ == label; }), 1)
          << label;
    const auto timeLabel = find("CTW_Gr_Time");
    ASSERT_NE(timeLabel, texts.end());
    EXPECT_GT(timeLabel->at_.y(), area.height_ * 0.9);
    EXPECT_GE(std::count_if(texts.begin(), texts.end(), [](const VL::Test::RecordedText& t) { return t.text_.startsWith("2011-"); }), 3);
    // Nothing past the page's edges; the frame and the curves span it, not a corner of it.
    QRectF inked;
    for (const VL::Test::RecordedText& t : texts) EXPECT_TRUE(sheet.contains(t.at_)) << t.text_.toStdString();
    for (const QLineF& l : page.Engine().lines_) {
      EXPECT_TRUE(sheet.contains(l.p1()) && sheet.contains(l.p2()));
      inked |= QRectF(l.p1(), l.p2()).normalized().adjusted(0, 0, 1, 1);
    }
    EXPECT_GT(inked.width(), 0.85 * area.width_);
    EXPECT_GT(inked.height(), 0.85 * area.height_);
    std::vector<QPolygonF> curves;  // the rest are filled rectangles
    std::copy_if(page.Engine().shapes_.begin(), page.Engine().shapes_.end(), std::back_inserter(curves),
                 [](const QPolygonF& shape) { return shape.size() > 5; });
    ASSERT_EQ(curves.size(), 2u);
    for (const QPolygonF& curve : curves) {
      EXPECT_TRUE(sheet.contains(curve.boundingRect()));
      EXPECT_GT(curve.boundingRect().width(), 0.8 * area.width_);
    }
  }
  // The screen keeps its own style.
  EXPECT_FALSE(view.Canvas().Style().printing_);
  EXPECT_EQ(view.Canvas().Style().font_, screen.font_);
}

// The preview is captioned after the graphic view, not after the last view printed (the
// shared printer keeps the job's name), and both commands paint through the page above.
TEST_F(GphViewTest, PrintAndPreviewCommandsPrintThePlotUnderTheViewsTitle) {
  if (VL::PrintersInstalled()) GTEST_SKIP() << "a printer is installed";
  const VL::Test::TempDir dir;
  VL::GphView view({7, kT - kWeek, kT, false, false}, doc_.Hooks());
  view.show();
  QApplication::processEvents();
  VL::SharedPrinter().setDocName("Status");
  QString caption;
  int previewPages = 0;
  VL::ScopedModalResponder person([&](QDialog& d) {
    caption = d.windowTitle();
    auto* widget = d.findChild<QPrintPreviewWidget*>();
    widget->updatePreview();
    previewPages = widget->pageCount();
    return int(QDialog::Rejected);
  });
  const VL::ScopedFileResponder file([&](const VL::FileRequest&) { return QString::fromStdString((dir / "plot.pdf").string()); });

  view.OnCommand(VL::StdCmd::kFilePrintPreview);
  view.OnCommand(VL::StdCmd::kFilePrint);

  EXPECT_TRUE(caption.endsWith(": plant.vlxd CTW_Graphic_Title Cella 3")) << caption.toStdString();
  EXPECT_EQ(previewPages, 1);
  EXPECT_GT(std::filesystem::file_size(dir / "plot.pdf"), 0u);
  EXPECT_FALSE(view.State().Busy());
}

// A period without readings has no plot to print: File Print and Print Preview grey.
TEST_F(GphViewTest, PrintCommandsGreyWithoutAPlot) {
  struct Case {
    const char* what;
    int samples;
    bool printable;
  };
  const Case cases[] = {{"readings in the period", 9, true}, {"no readings in the period", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc_.samples = c.samples;
    VL::GphView view({7, kT - kWeek, kT, false, false}, doc_.Hooks());
    view.show();
    QApplication::processEvents();

    for (int id : {VL::StdCmd::kFilePrint, VL::StdCmd::kFilePrintPreview}) {
      VL::CommandState state;
      ASSERT_TRUE(view.OnUpdateCommand(id, state));
      EXPECT_EQ(state.enabled_, c.printable) << id;
    }
  }
}

TEST_F(GphViewTest, AFailureWhileDrawingIsLoggedAndClosesTheView) {
  VL::GphViewHooks hooks = doc_.Hooks();
  hooks.readHistory_ = [](int, long, long) -> VL::HistoryData { throw std::runtime_error("disk gone"); };
  const VL::Test::LogCapture errors(VL::ErrorLog());
  VL::GphView view({7, 0, kT, false, false}, hooks);
  view.show();

  QApplication::processEvents();

  EXPECT_FALSE(view.isVisible());
  EXPECT_FALSE(view.State().Busy());
  EXPECT_NE(errors.Text().find("Error in CPGLView::OnDraw(CDC* pDC) disk gone"), std::string::npos);
}

// Runs the event loop until done() holds or limitMs pass: finished reads reach their
// views over a few turns of the loop.
template <class Done>
void Spin(Done done, int limitMs = 2000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < limitMs) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A read away from the GUI thread: the view draws its history when it comes back from
// another thread, and a result that a later read has overtaken is dropped.
TEST_F(GphViewTest, AHistoryReadElsewhereIsDrawnUnlessALaterReadOvertookIt) {
  VL::GphView view({7, kT - kWeek, kT, false, false}, doc_.AsyncHooks());
  view.resize(640, 400);
  view.show();
  QApplication::processEvents();
  ASSERT_EQ(doc_.started.size(), 1u);
  EXPECT_FALSE(view.Canvas().HasPlot());
  view.OnSignal(7, VL::DocSignal::Edited);  // read again
  QApplication::processEvents();
  ASSERT_EQ(doc_.started.size(), 2u);

  doc_.samples = 4;
  std::thread([&] { doc_.started[1](doc_.History()); }).join();
  doc_.samples = 9;
  std::thread([&] { doc_.started[0](doc_.History()); }).join();
  Spin([&] { return view.Canvas().HasPlot(); });

  EXPECT_EQ(view.Canvas().StripCount(), 2u);
  EXPECT_EQ(view.Canvas().Plot().times_.size(), 4u);
}

// A view closed while its read is under way: the result finds nobody and is dropped.
TEST_F(GphViewTest, AViewClosedWhileItsReadIsUnderWayDropsTheResult) {
  auto view = std::make_unique<VL::GphView>(VL::GraphViewInfo{7, kT - kWeek, kT, false, false}, doc_.AsyncHooks());
  view->show();
  QApplication::processEvents();
  ASSERT_EQ(doc_.started.size(), 1u);
  const std::function<void(VL::HistoryData)> done = doc_.started[0];
  doc_.status = "untouched";
  doc_.samples = 0;  // a view still there would say "No readings between ..."

  view.reset();
  std::thread([&] { done(doc_.History()); }).join();
  Spin([] { return false; }, 100);

  EXPECT_EQ(doc_.status, "untouched");
}
