/*
 * Checks the mapping between tenths of a millimetre with y growing up and device pixels with y
 * growing down, plus the scroll, page-count and page-range arithmetic used for printing. MetricMap
 * takes horizontal and vertical dots per inch and a pixel origin that is added after scaling.
 */
#include "framework/MetricMap.hpp"

#include <gtest/gtest.h>

#include "framework/PrintJob.hpp"

namespace Velmara {
namespace {

struct MapCase {
  double dpi;
  QPointF origin;
  QPointF units;
  QPointF device;
};

class MetricTransform : public ::testing::TestWithParam<MapCase> {};

TEST_P(MetricTransform, TenthsOfMillimetreWithYUpGoToPixelsAndBack) {
  const MetricMap map{GetParam().dpi, GetParam().dpi, GetParam().origin};

  const QPointF device = map.ToDevice(GetParam().units);
  const QPointF back = map.ToUnits(device);

  EXPECT_NEAR(device.x(), GetParam().device.x(), 1e-9);
  EXPECT_NEAR(device.y(), GetParam().device.y(), 1e-9);
  EXPECT_NEAR(back.x(), GetParam().units.x(), 1e-9);
  EXPECT_NEAR(back.y(), GetParam().units.y(), 1e-9);
}

// At 254 dpi one unit is one pixel, since an inch is 254 tenths of a millimetre, and y flips sign.
// Scrolled: 254 units is 96 pixels, and the origin -10, -20 makes 86, 76. Above the top: 100 units
// at 600 dpi is 100 × 600 / 254 ≈ 236.22 pixels, negative on the device.
INSTANTIATE_TEST_SUITE_P(
    Table, MetricTransform,
    ::testing::Values(
        MapCase{254, {0, 0}, {100, -200}, {100, 200}},      // one unit, one pixel
        MapCase{96, {0, 0}, {254, -254}, {96, 96}},         // an inch on a screen
        MapCase{96, {-10, -20}, {254, -254}, {86, 76}},     // scrolled
        MapCase{600, {0, 0}, {2540, -2540}, {6000, 6000}},  // a printer
        MapCase{600, {0, 0}, {0, 100}, {0, -236.22047244094489}}));  // above the top

TEST(MetricMap, DeviceRectangleCoversTheUnits) {
  const MetricMap exact{254, 254, {0, 0}};
  const MetricMap screen{96, 96, {0, -30}};
  const UnitRect row{0, -100, 254, -354};

  // Units run left, top, right, bottom: 10, -20, 30, -50 maps at 254 dpi to x 10, y 20, width 20,
  // height 30; 254 units across at 96 dpi is exactly 96 pixels.
  const QRect e = exact.ToDeviceRect(UnitRect{10, -20, 30, -50});
  const QRect s = screen.ToDeviceRect(row);

  EXPECT_EQ(e, QRect(10, 20, 20, 30));
  EXPECT_EQ(s.top(), 7);      // 37.8 - 30, rounded outward
  EXPECT_EQ(s.bottom(), 103);  // 133.8 - 30, rounded outward, last pixel row
  EXPECT_EQ(s.width(), 96);
}

TEST(MetricMap, UnitRectangleOfDevicePixelsIntersectsWhatItShows) {
  const MetricMap map{254, 254, {0, 0}};
  // Device rows 100 to 149 become units -100 to -150; rectangles that only touch an edge, at -150
  // or -100, do not intersect.
  const UnitRect shown = map.ToUnitRect(QRect(0, 100, 500, 50));

  EXPECT_DOUBLE_EQ(shown.top_, -100);
  EXPECT_DOUBLE_EQ(shown.bottom_, -150);
  EXPECT_TRUE(shown.Intersects(UnitRect{0, -140, 10, -200}));
  EXPECT_FALSE(shown.Intersects(UnitRect{0, -150, 10, -200}));
  EXPECT_FALSE(shown.Intersects(UnitRect{0, -50, 10, -100}));
}

TEST(MetricMap, ScrollMaximumIsTheContentBeyondTheViewport) {
  // Any fraction of a pixel beyond the viewport counts as a whole one, as 400.2 over 400 gives 1.
  EXPECT_EQ(ScrollMaximum(1000, 400), 600);
  EXPECT_EQ(ScrollMaximum(400.2, 400), 1);
  EXPECT_EQ(ScrollMaximum(400.0000000001, 400), 0);  // whole pixels but for the units' rounding
  EXPECT_EQ(ScrollMaximum(300, 400), 0);
}

struct PagesCase {
  double content;
  double page;
  int pages;
};

class PagesForDrawing : public ::testing::TestWithParam<PagesCase> {};

TEST_P(PagesForDrawing, CoversTheDrawingWithAtLeastOnePage) {
  EXPECT_EQ(PagesFor(GetParam().content, GetParam().page), GetParam().pages);
}

// A drawing gets at least one page, even when empty or when the page height is 0. A tiny excess
// such as 2500.000001 adds no page, while 2501 does.
INSTANTIATE_TEST_SUITE_P(Table, PagesForDrawing,
                         ::testing::Values(PagesCase{0, 2500, 1}, PagesCase{2500, 2500, 1},
                                           PagesCase{2500.000001, 2500, 1},
                                           PagesCase{2501, 2500, 2}, PagesCase{12500, 2500, 5},
                                           PagesCase{12501, 2500, 6}, PagesCase{100, 0, 1}));

struct SpanCase {
  int from, to, count, first, last;
};

class PageRange : public ::testing::TestWithParam<SpanCase> {};

TEST_P(PageRange, FollowsTheDialogsRangeWithinTheCount) {
  const PageSpan span = PagesToPrint(GetParam().from, GetParam().to, GetParam().count);

  EXPECT_EQ(span.first_, GetParam().first);
  EXPECT_EQ(span.last_, GetParam().last);
}

// 0 to 0 prints all five pages, and to is clamped to the count, as 4 to 9 gives 4 to 5. A from
// past the count gives a first page beyond the last, as 6 to 7 of 5 gives 6 and 5, and to 0 runs
// through the last page.
INSTANTIATE_TEST_SUITE_P(Table, PageRange,
                         ::testing::Values(SpanCase{0, 0, 5, 1, 5}, SpanCase{2, 3, 5, 2, 3},
                                           SpanCase{4, 9, 5, 4, 5}, SpanCase{6, 7, 5, 6, 5},
                                           SpanCase{3, 0, 5, 3, 5}));

TEST(PageRange, PageTopsGoDownThePaper) {
  // Page n starts n - 1 page heights down, negative since y grows up: page 3 at 2500 per page
  // starts at -5000.
  EXPECT_DOUBLE_EQ(PageTopUnits(1, 2500), 0);
  EXPECT_DOUBLE_EQ(PageTopUnits(3, 2500), -5000);
}

}  // namespace
}  // namespace Velmara
