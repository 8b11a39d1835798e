/*
 * Checks how stacked strips are laid out: the row boundaries from 1 at the top down to 0, the
 * stretch each strip gets, and the layout built from a plot. Only the last strip carries the time
 * axis and takes the larger share.
 */
#include "views/GraphLayout.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace VL = Velmara;

TEST(GraphLayout, RowPositionsStepByTheSinglePrecisionShare) {
  struct Case {
    std::size_t n;
    std::vector<double> positions;
  };
  // Each case lists n+1 boundaries from 1.0 down to 0. Every row but the last steps down by the
  // same share, and the last takes what remains: for three rows, 1 - 2 × 0.3166 = 0.3668.
  const Case cases[] = {
      {1, {1.0, 0}},
      {3, {1.0, 0.6834, 0.3668, 0}},
      {5, {1.0, 0.8101, 0.6202, 0.4303, 0.2404, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);

    const std::vector<double> positions = VL::GraphRowPositions(c.n);
    ASSERT_EQ(positions.size(), c.positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) EXPECT_DOUBLE_EQ(positions[i], c.positions[i]);
  }
  // Twenty rows: the last row starts at 1 - 19 × 0.0474 = 0.0994.
  const std::vector<double> twenty = VL::GraphRowPositions(20);  // step 474
  EXPECT_DOUBLE_EQ(twenty[18], 0.1468);
  EXPECT_DOUBLE_EQ(twenty[19], 0.0994);
}

TEST(GraphLayout, RowStretchGivesTheBottomStripTheRoomOfTheTimeAxis) {
  const std::vector<double> stretch = VL::GraphRowStretch(3);

  ASSERT_EQ(stretch.size(), 3u);
  EXPECT_NEAR(stretch[0], 0.3166, 1e-12);
  EXPECT_NEAR(stretch[1], 0.3166, 1e-12);
  EXPECT_NEAR(stretch[2], 0.3668, 1e-12);
  EXPECT_NEAR(std::accumulate(stretch.begin(), stretch.end(), 0.0), 1.0, 1e-12);
}

TEST(GraphLayout, OnlyTheBottomStripShowsTheTimeAxis) {
  VL::GraphPlot plot;
  plot.title_ = L"Cella da 1 a 2";
  for (const wchar_t* label : {L"T", L"H", L"P"}) plot.strips_.push_back({L"", label, {}});
  for (std::size_t i = 0; i < 3; ++i) plot.strips_[i].name_ = L"My Child " + std::to_wstring(i);

  const VL::GraphLayout layout = VL::LayoutOf(plot, L"Time");

  EXPECT_EQ(layout.title_, L"Cella da 1 a 2");
  EXPECT_EQ(layout.timeLabel_, L"Time");
  ASSERT_EQ(layout.strips_.size(), 3u);
  EXPECT_EQ(layout.strips_[2].name_, L"My Child 2");
  EXPECT_EQ(layout.strips_[1].label_, L"H");
  EXPECT_FALSE(layout.strips_[0].showTimeAxis_);
  EXPECT_FALSE(layout.strips_[1].showTimeAxis_);
  EXPECT_TRUE(layout.strips_[2].showTimeAxis_);
  EXPECT_NEAR(layout.strips_[2].stretch_, 0.3668, 1e-12);
}
