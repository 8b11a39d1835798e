#include "views/GphView.hpp"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "HistoryFakes.hpp"
#include "LogCapture.hpp"
#include "OffscreenApplication.hpp"
#include "TempDir.hpp"
#include "base/LockedLog.hpp"
#include "framework/PrintJob.hpp"
#include "views/GraphCanvas.hpp"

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

  VL::GphViewHooks Hooks() {
    VL::GphViewHooks h;
    h.readHistory_ = [this](int, long from, long to) {
      reads.emplace_back(from, to);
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

TEST_F(GphViewTest, TooLittleHistoryLeavesTheViewEmptyAndAnUnreadableLogSaysWhy) {
  doc_.samples = 2;
  VL::GphView few({7, 0, kT, false, false}, doc_.Hooks());
  QApplication::processEvents();
  EXPECT_FALSE(few.Canvas().HasPlot());

  doc_.samples = 0;
  doc_.error = "cannot open the master log: No such file or directory";
  VL::GphView unreadable({7, 0, kT, false, false}, doc_.Hooks());
  QApplication::processEvents();

  EXPECT_FALSE(unreadable.Canvas().HasPlot());
  EXPECT_EQ(doc_.status, "cannot open the master log: No such file or directory");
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

TEST_F(GphViewTest, ThePrintLoopDrawsTheStripsOnThePage) {
  VL::GraphOptions red;
  red.gRGB_.v_ = 0x000000FF;
  VL::GphViewHooks hooks = doc_.Hooks();
  hooks.graphOptions_ = [red] { return red; };
  VL::GphView view({7, kT - kWeek, kT, false, false}, hooks);
  QApplication::processEvents();
  // A landscape A4 printable area at 100 dpi.
  QImage page(1090, 760, QImage::Format_RGB32);
  page.setDotsPerMeterX(3937);
  page.setDotsPerMeterY(3937);

  ASSERT_TRUE(VL::RenderPage(view, page, 1));

  // Red curve pixels in the upper and the lower half: both strips reached the page.
  int upper = 0;
  int lower = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++(y < page.height() / 2 ? upper : lower);
    }
  EXPECT_GT(upper, 50);
  EXPECT_GT(lower, 50);
  EXPECT_EQ(view.PageCount(QSizeF(2970, 2100)), 1);
  EXPECT_FALSE(view.State().Busy());
  EXPECT_TRUE(view.State().RestyleNeeded() || !view.Canvas().Style().printing_);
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
