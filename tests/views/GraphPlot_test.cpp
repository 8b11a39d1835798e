/*
 * Checks that BuildGraph turns history into one strip per parameter, or into an empty build whose
 * status says why. Also checks that zoom windows share one time range across strips, that titles
 * and no-readings texts format their period, and that pointer text reports the nearest sample of
 * every strip.
 */
#include "views/GraphPlot.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "HistoryFakes.hpp"

namespace VL = Velmara;

namespace {

constexpr long kFrom = 1299225903;  // 2011-03-04 09:05:03 in Rome

// Two parameters, T and H, where sample i reads 20 + 0.5i and 50 + 5.25i. The times are moved in
// last, after their count has set how many values there are.
VL::HistoryData History(std::vector<long> times) {
  VL::HistoryData h;
  h.labels_ = {L"T", L"H"};
  h.values_.resize(2);
  for (std::size_t i = 0; i < times.size(); ++i) {
    h.values_[0].push_back(20.0 + 0.5 * static_cast<double>(i));
    h.values_[1].push_back(50.0 + 5.25 * static_cast<double>(i));
  }
  h.times_ = std::move(times);
  return h;
}

}  // namespace

TEST(GraphPlot, ThreeSamplesMakeOneStripPerParameter) {
  const VL::GraphBuild build = VL::BuildGraph(History({0, 60, 120}), kFrom, L"title", L"none");

  ASSERT_FALSE(build.empty_);
  EXPECT_EQ(build.plot_.title_, L"title");
  EXPECT_EQ(build.plot_.from_, kFrom);
  EXPECT_EQ(build.plot_.times_, (std::vector<long>{0, 60, 120}));
  ASSERT_EQ(build.plot_.strips_.size(), 2u);
  EXPECT_EQ(build.plot_.strips_[0].name_, L"My Child 0");
  EXPECT_EQ(build.plot_.strips_[1].name_, L"My Child 1");
  EXPECT_EQ(build.plot_.strips_[1].label_, L"H");
  EXPECT_EQ(build.plot_.strips_[1].values_, (std::vector<double>{50, 55.25, 60.5}));
}

TEST(GraphPlot, TooLittleHistoryOrAnUnreadableLogLeavesTheViewEmptyAndSaysWhy) {
  VL::HistoryData noParameter = History({0, 60, 120});
  noParameter.labels_.clear();
  noParameter.values_.clear();
  VL::HistoryData unreadable = History({});
  unreadable.error_ = "cannot open the master log VL_Master_Log_0007.txt: Permission denied";
  struct Case {
    const char* what;
    VL::HistoryData history;
    std::wstring status;
  };
  // Fewer than three samples yields the caller's no-readings text. No parameters yields an empty
  // status. A history error replaces the caller's text.
  const Case cases[] = {
      {"no sample", History({}), L"No readings between ..."},
      {"two samples", History({0, 60}), L"No readings between ..."},
      {"no plotted parameter", noParameter, L""},
      {"unreadable master log", unreadable,
       L"cannot open the master log VL_Master_Log_0007.txt: Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);

    const VL::GraphBuild build = VL::BuildGraph(c.history, kFrom, L"title", L"No readings between ...");

    EXPECT_TRUE(build.empty_);
    EXPECT_TRUE(build.plot_.strips_.empty());
    EXPECT_EQ(build.status_, c.status);
  }
}

TEST(GraphPlot, EveryStripShowsTheSameTimeWindow) {
  const VL::GraphPlot plot = VL::BuildGraph(History({0, 60, 120, 180}), kFrom, L"", L"").plot_;

  // Samples 1 to 2 give times 60 to 120 in both windows. Each window's top is its own strip's
  // value at sample 2: 21 for T and 60.5 for H.
  const std::vector<VL::GraphWindow> windows = VL::ZoomToSamples(plot, 1, 2);
  const std::vector<VL::GraphWindow> all = VL::ResetZoom(plot);

  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0].x0_, 60);
  EXPECT_EQ(windows[1].x0_, 60);
  EXPECT_EQ(windows[0].x1_, 120);
  EXPECT_EQ(windows[1].x1_, 120);
  EXPECT_EQ(windows[0].y1_, 21);
  EXPECT_EQ(windows[1].y1_, 60.5);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].x0_, 0);
  EXPECT_EQ(all[1].x1_, 180);
  EXPECT_EQ(all[1].y0_, 50);
}

TEST(GraphPlot, TitlesNameTheInstrumentAndThePeriod) {
  const VL::Test::RomeClock clock;

  // The newline in the date format shows as a space.
  EXPECT_EQ(VL::GraphTitle(L"Cella 3", L"da", L"a", kFrom, kFrom + 3600, L"%d/%m/%Y\n%H:%M"),
            L"Cella 3 da 04/03/2011 09:05 a 04/03/2011 10:05");
  EXPECT_EQ(VL::GraphNoReadingsText(kFrom, kFrom + 3600, L"%d/%m/%Y\n%H:%M"),
            L"No readings between 04/03/2011 09:05 and 04/03/2011 10:05");
  // An oversized field width makes the text building throw instead of returning.
  EXPECT_THROW(VL::GraphNoReadingsText(kFrom, kFrom, L"%999999Y"), std::length_error);
  EXPECT_EQ(VL::GraphWindowTitle(L"plant.vlxd", L" - Graphic - ", L"Cella 3"),
            L"plant.vlxd - Graphic - Cella 3");
}

TEST(GraphPlot, PointerTextShowsTheNearestSampleOfEveryStrip) {
  const VL::Test::RomeClock clock;
  const VL::GraphPlot plot = VL::BuildGraph(History({0, 60, 120}), kFrom, L"", L"").plot_;
  struct Case {
    VL::GraphPointer pointer;
    std::wstring text;
  };
  // A pointer holds two numbers, echoed first, then a strip index and a time in seconds. Time 90
  // lies halfway between samples 1 and 2 and picks sample 2, while 89.9 picks sample 1. The clock
  // shows the start time plus the pointer time with the seconds cut, so 89.9 gives 09:06:32.
  const Case cases[] = {
      {{12, 34, 1, 90}, L"(12,34)(120s,nr.2,60.5)(2011-03-04 09:06:33,T=21,H=60.5)"},  // halfway
      {{5, 6, 0, 89.9}, L"(5,6)(60s,nr.1,20.5)(2011-03-04 09:06:32,T=20.5,H=55.25)"},
      {{0, 0, 0, -30}, L"(0,0)(0s,nr.0,20)(2011-03-04 09:04:33,T=20,H=50)"},
      {{0, 0, 2, 60}, L""},  // no such strip
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer.time_);

    EXPECT_EQ(VL::GraphPointerText(plot, c.pointer, L"%Y-%m-%d\n%H:%M:%S"), c.text);
  }
}
