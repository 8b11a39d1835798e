// The printed pages of the status, options and serial views, through the same page
// drawing the print loop and the preview use.

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <memory>

#include "PageRecorder.hpp"
#include "ViewWidgetsFixture.hpp"
#include "framework/MetricMap.hpp"
#include "framework/PrintJob.hpp"
#include "views/OptView.hpp"
#include "views/SerView.hpp"
#include "views/StsView.hpp"

namespace Velmara::Test {
namespace {

struct PrintCase {
  const char* name;
  std::function<std::unique_ptr<ScrollView>(VlxDoc&)> make;
  const char* title;
  std::function<bool(const QString&)> isRow;  // one such text per printed row
};

class ViewPrint : public ViewWidgets, public ::testing::WithParamInterface<PrintCase> {};

constexpr int kDpi = 100;
constexpr int kRows = 254;  // more than one page of every view
// A5 landscape: the options table, as wide as its longest texts, is printed shrunk to the
// page width and still needs more than one page.
constexpr int kPageWidth = 827;
constexpr int kPageHeight = 583;

std::vector<RecordedText> PrintedPage(ScrollView& view, int page, int pages, const QSizeF& units,
                                      std::vector<QLineF>& lines) {
  PageRecorder device(kPageWidth, kPageHeight, kDpi);
  {
    QPainter painter(&device);
    painter.setTransform(MetricMap{kDpi, kDpi, QPointF()}.Transform());
    view.PrintPage(painter, PageInfo{page, pages, units});
  }
  lines = device.Engine().lines_;
  return device.Engine().texts_;
}

// Every page carries the title, the rule under it and "Page k / n"; the rows are shared
// out over the pages, each printed once.
TEST_P(ViewPrint, PagesHoldTheirFrameAndEveryRowOnce) {
  AddInstruments(kRows);
  for (int i = 1; i <= kRows; ++i) doc_->SerialTroubleshootText(L"trace line " + std::to_wstring(i) + L"\n");
  const auto view = GetParam().make(*doc_);
  const QSizeF a5(PixelsToUnits(kPageWidth, kDpi), PixelsToUnits(kPageHeight, kDpi));
  const int pages = view->PageCount(a5);
  ASSERT_GT(pages, 1);
  int rows = 0;
  for (int page = 1; page <= pages; ++page) {
    std::vector<QLineF> lines;
    const auto texts = PrintedPage(*view, page, pages, a5, lines);
    const auto has = [&](const QString& t) {
      return std::any_of(texts.begin(), texts.end(), [&](const RecordedText& r) { return r.text_ == t; });
    };
    EXPECT_TRUE(has(GetParam().title)) << page;
    EXPECT_TRUE(has(QStringLiteral("EN CTW_Page %1 / %2").arg(page).arg(pages))) << page;
    const bool rule = std::any_of(lines.begin(), lines.end(),
                                  [](const QLineF& l) { return std::abs(l.dy()) < 0.5 && l.dx() > 500; });
    EXPECT_TRUE(rule) << page;
    rows += static_cast<int>(
        std::count_if(texts.begin(), texts.end(), [&](const RecordedText& r) { return GetParam().isRow(r.text_); }));
  }
  EXPECT_EQ(rows, kRows);

  QImage image(kPageWidth, kPageHeight, QImage::Format_RGB32);
  image.setDotsPerMeterX(3937);
  image.setDotsPerMeterY(3937);
  ASSERT_TRUE(RenderPage(*view, image, pages));
  EXPECT_FALSE(RenderPage(*view, image, pages + 1));
  bool inked = false;  // the title band of the last page
  for (int y = 0; y < image.height() / 12 && !inked; ++y)
    for (int x = 0; x < image.width() && !inked; ++x) inked = image.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_TRUE(inked);
}

TEST_P(ViewPrint, EmptyDocumentPrintsOnePage) {
  const auto view = GetParam().make(*doc_);
  EXPECT_EQ(view->PageCount(QSizeF(1480, 2100)), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ViewPrint,
    ::testing::Values(
        PrintCase{"Status", [](VlxDoc& d) { return std::make_unique<StsView>(d); }, "EN CTW_Status",
                  [](const QString& shown) { return shown.startsWith("EN CTW_LS_"); }},
        PrintCase{"Options", [](VlxDoc& d) { return std::make_unique<OptView>(d); }, "EN CTW_Options",
                  [](const QString& shown) { return shown == "K632B1"; }},
        PrintCase{"Serial", [](VlxDoc& d) { return std::make_unique<SerView>(d); },
                  "EN CTW_Serial_Line_Troubleshooting", [](const QString& shown) { return shown.contains("trace line"); }}),
    [](const ::testing::TestParamInfo<PrintCase>& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace Velmara::Test
