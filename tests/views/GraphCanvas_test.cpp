#include "views/GraphCanvas.hpp"

#include "views/GraphPaper.hpp"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QPicture>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <random>

#include "HistoryFakes.hpp"
#include "LogCapture.hpp"
#include "OffscreenApplication.hpp"
#include "TempDir.hpp"
#include "base/LockedLog.hpp"

namespace VL = Velmara;

namespace {

constexpr long kFrom = 1299225903;  // 2011-03-04 09:05:03 in Rome
constexpr int kWidth = 900;
constexpr int kHeight = 700;

// One application for the whole test program, on the offscreen platform.
class CanvasTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Velmara::Test::StartOffscreenApplication(); }

  // 60 samples a minute apart; strip k is a ramp with its own slope.
  static VL::GraphPlot Plot(std::size_t strips) {
    VL::HistoryData h;
    for (long j = 0; j < 60; ++j) h.times_.push_back(60 * j);
    for (std::size_t k = 0; k < strips; ++k) {
      h.labels_.push_back(L"P" + std::to_wstring(k));
      std::vector<double> v;
      for (long j = 0; j < 60; ++j) v.push_back(static_cast<double>(k + 1) * static_cast<double>(j));
      h.values_.push_back(v);
    }
    return VL::BuildGraph(h, kFrom, L"Cella da ... a ...", L"").plot_;
  }

  void Show(std::size_t strips, QSize size = QSize(kWidth, kHeight)) {
    VL::GraphPlot plot = Plot(strips);
    const VL::GraphLayout layout = VL::LayoutOf(plot, L"Time");
    canvas_.ShowPlot(std::move(plot), layout);
    VL::GraphOptions options;
    options.gRGB_.v_ = 0x000000FF;  // a red no background uses
    options.gphLTh_.v_ = 1.0f;
    canvas_.ApplyStyle(VL::StyleOf(options, 96, false));
    canvas_.resize(size);
    image_ = canvas_.toPixmap(size.width(), size.height()).toImage();
  }

  // 20,000 noisy samples a minute apart in each of two strips, with a gap in the first.
  void ShowNoise() {
    VL::HistoryData h;
    std::mt19937 random(3);
    for (long j = 0; j < kNoiseSamples; ++j) h.times_.push_back(60 * j);
    for (int k = 0; k < 2; ++k) {
      h.labels_.push_back(L"N" + std::to_wstring(k));
      std::vector<double> v;
      for (long j = 0; j < kNoiseSamples; ++j) v.push_back(static_cast<double>(random() % 256));
      h.values_.push_back(v);
    }
    for (long j = 9000; j < 9300; ++j) h.values_[0][static_cast<std::size_t>(j)] = std::numeric_limits<double>::quiet_NaN();
    VL::GraphPlot plot = VL::BuildGraph(h, kFrom, L"Rumore", L"").plot_;
    const VL::GraphLayout layout = VL::LayoutOf(plot, L"Time");
    canvas_.ShowPlot(std::move(plot), layout);
    canvas_.ApplyStyle(VL::StyleOf(VL::GraphOptions{}, 96, false));
    canvas_.resize(kWidth, kHeight);
  }

  // The image of the canvas with each curve replaced by QCustomPlot's own graph of every
  // sample, stroked segment by segment.
  QImage WholeSeriesImage() {
    const VL::GraphPlot& plot = canvas_.Plot();
    std::vector<QCPGraph*> whole;
    for (std::size_t i = 0; i < plot.strips_.size(); ++i) {
      QCPGraph* curve = canvas_.Curve(i);
      QCPGraph* graph = canvas_.addGraph(curve->keyAxis(), curve->valueAxis());
      QVector<double> keys;
      QVector<double> values;
      for (std::size_t j = 0; j < plot.times_.size(); ++j) {
        keys.push_back(static_cast<double>(plot.times_[j]));
        values.push_back(plot.strips_[i].values_[j]);
      }
      graph->setData(keys, values, true);
      graph->setAdaptiveSampling(false);
      graph->setPen(curve->pen());
      graph->setAntialiased(curve->antialiased());
      curve->setVisible(false);
      whole.push_back(graph);
    }
    const QImage image = ScreenImage();
    for (std::size_t i = 0; i < whole.size(); ++i) {
      canvas_.removeGraph(whole[i]);
      canvas_.Curve(i)->setVisible(true);
    }
    return image;
  }

  // Pixels of colour ink in a with none of that colour at or beside them in b.
  static int StrayInk(const QImage& a, const QImage& b, QRgb ink) {
    int stray = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        if (a.pixel(x, y) != ink) continue;
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx)
            near = b.valid(x + dx, y + dy) && b.pixel(x + dx, y + dy) == ink;
        stray += near ? 0 : 1;
      }
    return stray;
  }

  // The canvas as the screen shows it after a replot.
  QImage ScreenImage() {
    canvas_.replot(QCustomPlot::rpImmediateRefresh);
    return canvas_.grab().toImage();
  }

  static constexpr long kNoiseSamples = 20'000;

  // Red curve pixels inside a strip's plotting area.
  int CurvePixels(std::size_t strip) const {
    const QRect r = canvas_.Strip(strip)->rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor c = image_.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++n;
      }
    return n;
  }

  const VL::Test::RomeClock clock_;
  VL::GraphCanvas canvas_;
  QImage image_;
};

}  // namespace

TEST_F(CanvasTest, DrawsOneStackedStripPerParameterWithItsCurve) {
  Show(3);

  ASSERT_EQ(canvas_.StripCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(CurvePixels(i), 100);
    EXPECT_FALSE(canvas_.Curve(i)->adaptiveSampling()) << "the canvas thins the curves itself";
    EXPECT_EQ(canvas_.Strip(i)->axis(QCPAxis::atLeft)->label(), QString("P%1").arg(i));
    if (i > 0) {
      EXPECT_GE(canvas_.Strip(i)->outerRect().top(), canvas_.Strip(i - 1)->outerRect().bottom());
    }
  }
  // Only the bottom strip carries the time axis, so it is the tallest.
  EXPECT_FALSE(canvas_.Strip(0)->axis(QCPAxis::atBottom)->tickLabels());
  EXPECT_TRUE(canvas_.Strip(2)->axis(QCPAxis::atBottom)->tickLabels());
  EXPECT_EQ(canvas_.Strip(2)->axis(QCPAxis::atBottom)->label(), "Time");
  EXPECT_GT(canvas_.Strip(2)->outerRect().height(), canvas_.Strip(0)->outerRect().height());
  // The plotting area shows the axis gradient, not the curve colour, away from the curve.
  const QRect top = canvas_.Strip(0)->rect();
  const QColor corner = image_.pixelColor(top.left() + 3, top.top() + 3);
  EXPECT_GT(corner.red(), 180);
  EXPECT_GT(corner.blue(), 180);
}

TEST_F(CanvasTest, LongCurvesAreThinnedToTheStripWidthYetDrawTheSamePixelsAsTheWholeSeries) {
  ShowNoise();
  (void)ScreenImage();
  const QCPAxis* time = canvas_.Strip(0)->axis(QCPAxis::atBottom);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(time->coordToPixel(60.0 * 12'345), 50), QPointF(),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&canvas_, &press);
  QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, "+");
  // All samples, then a half and a quarter of them: still crowded every time.
  for (int zoom = 0; zoom < 3; ++zoom) {
    SCOPED_TRACE(zoom);
    if (zoom > 0) QApplication::sendEvent(&canvas_, &plus);

    const QImage thinned = ScreenImage();

    for (std::size_t i = 0; i < 2; ++i) {
      const QCPAxisRect* strip = canvas_.Strip(i);
      const QCPRange window = strip->axis(QCPAxis::atBottom)->range();
      EXPECT_FALSE(canvas_.Curve(i)->adaptiveSampling());
      EXPECT_LE(canvas_.Curve(i)->dataCount(), 4 * (strip->width() + 1) + 3);
      EXPECT_LT(canvas_.Curve(i)->dataCount(), (window.upper - window.lower) / 60 * 0.6);
      // The drawn samples reach past the strip's window on both sides.
      EXPECT_LE(canvas_.Curve(i)->data()->constBegin()->key, window.lower);
      EXPECT_GE((canvas_.Curve(i)->data()->constEnd() - 1)->key, window.upper);
    }
    const QImage whole = WholeSeriesImage();
    const QRgb ink = canvas_.Curve(0)->pen().color().rgb();
    // Thick segments may end a pixel apart; never further.
    EXPECT_EQ(StrayInk(whole, thinned, ink), 0);
    EXPECT_EQ(StrayInk(thinned, whole, ink), 0);
  }
}

TEST_F(CanvasTest, AWiderDeviceGetsMoreSamplesPerCurve) {
  ShowNoise();
  (void)ScreenImage();
  const int screen = canvas_.Curve(1)->dataCount();
  QPicture page;
  QCPPainter painter(&page);

  canvas_.toPainter(&painter, 3 * kWidth, kHeight);

  EXPECT_GT(canvas_.Curve(1)->dataCount(), 2 * screen);
}

// Four or six views tiled in the main window leave each strip a few pixels.
TEST_F(CanvasTest, SmallTiledPlotsKeepTheirLabelsApart) {
  Show(5);
  // Tiled smaller and smaller, then back.
  for (const QSize size : {QSize(kWidth, kHeight), QSize(620, 300), QSize(330, 240), QSize(620, 300)}) {
    SCOPED_TRACE(size.height());
    canvas_.resize(size);
    (void)ScreenImage();

    // Value numbers: inside their strip's rows, never on each other.
    std::vector<std::pair<double, double>> numbers;  // top and bottom
    for (std::size_t i = 0; i < canvas_.StripCount(); ++i) {
      const QCPAxis* value = canvas_.Strip(i)->axis(QCPAxis::atLeft);
      const QRect rows = canvas_.Strip(i)->outerRect();
      const double half = QFontMetrics(value->tickLabelFont()).height() / 2.0;
      for (qsizetype k = 0; k < value->tickVector().size(); ++k) {
        if (value->tickVectorLabels().value(k).isEmpty()) continue;
        const double y = value->coordToPixel(value->tickVector()[k]);
        EXPECT_GE(y - half, rows.top());
        EXPECT_LE(y + half, rows.bottom() + 1);
        numbers.emplace_back(y - half, y + half);
      }
      // The strip's name, turned upright, fits its rows.
      EXPECT_LE(QFontMetrics(value->labelFont()).horizontalAdvance(value->label()), rows.height());
    }
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t k = 1; k < numbers.size(); ++k) EXPECT_GE(numbers[k].first, numbers[k - 1].second);
    if (size.height() >= 300) {
      EXPECT_GE(numbers.size(), canvas_.StripCount()) << "a number per strip";
    }
    // Every strip keeps a plotting area, the bottom one at least as high as the others
    // however tall its time labels, and all of them inside the window.
    for (std::size_t i = 0; i < canvas_.StripCount(); ++i) EXPECT_GT(canvas_.Strip(i)->height(), 0);
    EXPECT_LE(canvas_.Strip(canvas_.StripCount() - 1)->outerRect().bottom(), size.height());
    EXPECT_GE(canvas_.Strip(canvas_.StripCount() - 1)->height(), canvas_.Strip(0)->height() - 1);

    // Time labels: two parallel turned boxes apart along or across their text.
    const QCPAxis* time = canvas_.Strip(canvas_.StripCount() - 1)->axis(QCPAxis::atBottom);
    const QFontMetrics metrics(time->tickLabelFont());
    const double angle = time->tickLabelRotation() * M_PI / 180;
    std::optional<qsizetype> last;
    int shown = 0;
    for (qsizetype k = 0; k < time->tickVector().size(); ++k) {
      const QString text = time->tickVectorLabels().value(k);
      if (text.isEmpty()) continue;
      ++shown;
      if (last) {
        const QSize box = metrics.boundingRect(QRect(), Qt::AlignLeft, text)
                              .size()
                              .expandedTo(metrics.boundingRect(QRect(), Qt::AlignLeft, time->tickVectorLabels()[*last]).size());
        const double d = std::abs(time->coordToPixel(time->tickVector()[k]) - time->coordToPixel(time->tickVector()[*last]));
        EXPECT_TRUE(d * std::abs(std::sin(angle)) >= box.height() || d * std::abs(std::cos(angle)) >= box.width())
            << "labels " << *last << " and " << k << " " << d << " apart";
      }
      last = k;
    }
    EXPECT_GE(shown, 1);
    // The title is shortened to the width rather than cut.
    const auto* title = static_cast<QCPTextElement*>(canvas_.plotLayout()->element(0, 0));
    EXPECT_LE(QFontMetrics(title->font()).horizontalAdvance(title->text()), size.width());
  }
}

// How far right of its tick the time label nearest the middle of strip 0 ends: its last
// pixel that changes when the labels are drawn in a colour that does not show. Looked for
// from a third of a label left of the tick to nine tenths right of it, where no neighbour
// reaches while labelled ticks stand two labels apart.
double MiddleTimeLabelEnd(VL::GraphCanvas& canvas, double labelWidth) {
  QCPAxis* time = canvas.Curve(0)->keyAxis();
  const QImage shown = canvas.toPixmap(kWidth, kHeight).toImage();
  const QColor colour = time->tickLabelColor();
  time->setTickLabelColor(Qt::transparent);
  const QImage hidden = canvas.toPixmap(kWidth, kHeight).toImage();
  time->setTickLabelColor(colour);

  const QVector<QString> labels = time->tickVectorLabels();
  const QVector<double> ticks = time->tickVector();
  const double middle = time->axisRect()->center().x();
  double tick = -1e9;
  double lastLabelled = -1e9;
  double closestGap = 1e9;
  for (qsizetype i = 0; i < labels.size(); ++i) {
    if (labels[i].isEmpty()) continue;
    const double px = time->coordToPixel(ticks[i]);
    if (std::abs(px - middle) < std::abs(tick - middle)) tick = px;
    closestGap = std::min(closestGap, px - lastLabelled);
    lastLabelled = px;
  }
  EXPECT_GE(closestGap, 2 * labelWidth);
  int rightmost = -1;
  const int from = static_cast<int>(tick - 0.3 * labelWidth);
  const int to = static_cast<int>(tick + 0.9 * labelWidth);
  for (int y = time->axisRect()->rect().bottom() + 1; y < shown.height(); ++y) {
    for (int x = to; x > std::max(rightmost, from); --x) {
      if (shown.pixel(x, y) != hidden.pixel(x, y)) {
        rightmost = x;
        break;
      }
    }
  }
  return rightmost - tick;
}

// Date right alignment: the time labels end at their ticks, level or turned; without it
// they are centred on them, half a label further right.
TEST_F(CanvasTest, DateRightAlignmentEndsTheTimeLabelsAtTheirTicks) {
  for (const float angle : {0.0f, 30.0f}) {
    SCOPED_TRACE(angle);
    Show(1);
    VL::GraphOptions options;
    options.gphDAg_.v_ = angle;
    options.dteFmt_.v_.s_ = L"%H:%M";
    double ends[2] = {};
    double halfRun = 0;
    for (const bool right : {false, true}) {
      options.gphDRA_.v_ = right;
      canvas_.ApplyStyle(VL::StyleOf(options, 96, false));
      const double width = QFontMetrics(canvas_.Curve(0)->keyAxis()->tickLabelFont()).horizontalAdvance("09:05");
      halfRun = std::cos(angle * M_PI / 180) * width / 2;
      ends[right ? 1 : 0] = MiddleTimeLabelEnd(canvas_, width);
    }

    EXPECT_NEAR(ends[0] - ends[1], halfRun, 3);
    EXPECT_LT(std::abs(ends[1]), 6);  // right-aligned: at the tick, give or take a turned corner
  }
}

TEST_F(CanvasTest, AnEmptyPlotShowsNoStrip) {
  canvas_.ShowPlot(VL::GraphPlot{}, VL::GraphLayout{});

  EXPECT_FALSE(canvas_.HasPlot());
  EXPECT_FALSE(canvas_.Zoom(VL::KeyZoom(VL::GraphKey::Plus, 1)));
  EXPECT_TRUE(canvas_.PointerTextAt(QPoint(10, 10)).isEmpty());
}

TEST_F(CanvasTest, KeysZoomEveryStripToTheSameSamplesAndZeroResets) {
  Show(2);
  const QCPAxis* time0 = canvas_.Strip(0)->axis(QCPAxis::atBottom);
  const QCPAxis* time1 = canvas_.Strip(1)->axis(QCPAxis::atBottom);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(time0->coordToPixel(1800), 50), QPointF(),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&canvas_, &press);
  QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, "+");

  QApplication::sendEvent(&canvas_, &plus);

  // 0..3540 s halved around 1800 s: samples 15 to 45.
  EXPECT_DOUBLE_EQ(time0->range().lower, 900);
  EXPECT_DOUBLE_EQ(time0->range().upper, 2700);
  EXPECT_EQ(time1->range(), time0->range());
  EXPECT_DOUBLE_EQ(canvas_.Strip(1)->axis(QCPAxis::atLeft)->range().upper, 2 * 45.0);

  QKeyEvent zero(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, "0");
  QApplication::sendEvent(&canvas_, &zero);

  EXPECT_DOUBLE_EQ(time1->range().lower, 0);
  EXPECT_DOUBLE_EQ(time1->range().upper, 3540);
}

TEST_F(CanvasTest, ArrowsAndADragMoveEveryStripsWindowAlongTheTime) {
  Show(2);
  const QCPAxis* time0 = canvas_.Strip(0)->axis(QCPAxis::atBottom);
  const QCPAxis* time1 = canvas_.Strip(1)->axis(QCPAxis::atBottom);
  const int y = canvas_.Strip(0)->rect().center().y();
  const int x0 = canvas_.Strip(0)->rect().center().x();
  const int dx = canvas_.Strip(0)->width() / 4;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(x0, y), QPointF(), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x0 + dx, y), QPointF(), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  // Zoomed in around the middle, where the press was.
  QApplication::sendEvent(&canvas_, &press);
  QApplication::sendEvent(&canvas_, &release);
  ASSERT_TRUE(canvas_.Zoom(VL::GraphZoomStep{VL::GraphZoomStep::Kind::Around, 2}));
  const QCPRange zoomed = time0->range();
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);

  QApplication::sendEvent(&canvas_, &right);
  const QCPRange moved = time0->range();
  QApplication::sendEvent(&canvas_, &left);
  const QCPRange back = time0->range();
  // Dragging the plot to the right by a quarter of the axis shows earlier samples.
  QMouseEvent move(QEvent::MouseMove, QPointF(x0 + dx, y), QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&canvas_, &press);
  QApplication::sendEvent(&canvas_, &move);
  QApplication::sendEvent(&canvas_, &release);
  const QCPRange dragged = time0->range();

  EXPECT_GT(moved.lower, zoomed.lower);
  EXPECT_NEAR(moved.size(), zoomed.size(), 60);
  EXPECT_EQ(back, zoomed);
  EXPECT_LT(dragged.lower, zoomed.lower);
  EXPECT_NEAR(dragged.lower, zoomed.lower - zoomed.size() / 4, 60);
  EXPECT_EQ(time1->range(), time0->range());
}

TEST_F(CanvasTest, PointerTextNamesTheSampleUnderThePointerInEveryStrip) {
  Show(2);
  const QCPAxis* time = canvas_.Strip(1)->axis(QCPAxis::atBottom);
  const QPoint at(static_cast<int>(std::lround(time->coordToPixel(600))), canvas_.Strip(1)->rect().center().y());

  const QString text = canvas_.PointerTextAt(at);

  EXPECT_TRUE(text.contains("(600s,nr.10,20)")) << text.toStdString();
  EXPECT_TRUE(text.contains(",P0=10,P1=20)")) << text.toStdString();
  EXPECT_TRUE(text.contains("2011-03-04 09:15:")) << text.toStdString();
}

TEST_F(CanvasTest, BusyViewsDropKeyEvents) {
  Show(2);
  canvas_.SetBusyGuard([](bool) { return true; });
  const QCPRange before = canvas_.Strip(0)->axis(QCPAxis::atBottom)->range();
  QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, "+");

  QApplication::sendEvent(&canvas_, &plus);

  EXPECT_EQ(canvas_.Strip(0)->axis(QCPAxis::atBottom)->range(), before);
}

TEST_F(CanvasTest, WithoutAPrinterThePlotBecomesAOnePagePdfAndTheLogSaysWhere) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed";
  Show(3);
  const VL::GraphStyle screen = canvas_.Style();
  const VL::Test::TempDir dir;
  const std::filesystem::path pdf = dir / "Plot_007.pdf";
  const VL::Test::LogCapture activity(VL::ActivityLog());

  const VL::GraphPrintResult result = VL::PrintGraphNoDialog(canvas_, VL::GraphOptions{}, pdf, 7, L"Cella 3");

  EXPECT_TRUE(result.ok_);
  EXPECT_TRUE(result.toPdf_);
  QFile file(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  EXPECT_EQ(bytes.count("/Type /Page\n"), 1) << "one page";
  EXPECT_GT(bytes.size(), 5000);
  EXPECT_NE(activity.Text().find("No printer: plot of 007 Cella 3 written to " + pdf.string()), std::string::npos);
  // The screen keeps its own style.
  EXPECT_EQ(canvas_.Style().font_, screen.font_);
  EXPECT_FALSE(canvas_.Style().printing_);
}
