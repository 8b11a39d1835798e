/*
 * Checks the curve thinning that keeps, for each pixel column of a window, only the samples that
 * change what is drawn. It also checks the stroke builder that draws crowded columns as bars.
 * ThinnedSamples returns the kept indices and a crowded flag, and ExpectFaithful rechecks any
 * result against the full series. The table cases therefore pin exact indices, while the long
 * random curve is held only to that rule and a size bound. CrowdedCurveStrokes is compared with
 * expected bars and joining segments in pixel coordinates.
 */
#include "views/GraphThin.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace VL = Velmara;

namespace {

// A NaN value marks a gap, and the curve must not be drawn across it.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// Sample times 0, 1, ..., n - 1, so each sample's index equals its time.
std::vector<long> Times(long n) {
  std::vector<long> t;
  for (long i = 0; i < n; ++i) t.push_back(i);
  return t;
}

// What the kept samples must draw, checked against the whole series: ascending indices;
// the samples just outside the window; in every pixel column the lowest and highest value
// and the first and last sample; no line across a gap.
void ExpectFaithful(const std::vector<long>& times, const std::vector<double>& values, double x0, double x1,
                    std::size_t columns, const std::vector<std::size_t>& kept) {
  ASSERT_TRUE(std::is_sorted(kept.begin(), kept.end()));
  ASSERT_EQ(std::adjacent_find(kept.begin(), kept.end()), kept.end()) << "an index twice";
  const std::set<std::size_t> has(kept.begin(), kept.end());
  // lo starts past the end so that, when no time falls inside [x0, x1], the check below returns
  // early.
  std::size_t lo = times.size();
  std::size_t hi = 0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (times[i] >= x0 && times[i] <= x1) {
      lo = std::min(lo, i);
      hi = i;
    }
  }
  if (lo == times.size()) return;  // nothing inside the window
  EXPECT_TRUE(lo == 0 || has.count(lo - 1)) << "the sample before the window";
  EXPECT_TRUE(hi + 1 == times.size() || has.count(hi + 1)) << "the sample after the window";
  // Per column: the extremes' values and the first and last sample.
  struct Column {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    std::size_t first = 0;
    std::size_t last = 0;
    bool any = false;
  };
  std::vector<Column> cols(columns);
  for (std::size_t i = lo; i <= hi; ++i) {
    if (std::isnan(values[i])) continue;
    // A sample's column is (t - x0) * columns / (x1 - x0), cut down and clamped so that t == x1
    // lands in the last column. With x0 0, x1 12 and two columns, t 5 gives 0.83, column 0, and t
    // 6 gives column 1.
    const auto c = std::min(static_cast<std::size_t>((static_cast<double>(times[i]) - x0) * columns / (x1 - x0)),
                            columns - 1);
    Column& col = cols[c];
    if (!col.any) col.first = i;
    col.any = true;
    col.last = i;
    col.low = std::min(col.low, values[i]);
    col.high = std::max(col.high, values[i]);
  }
  for (std::size_t c = 0; c < columns; ++c) {
    const Column& col = cols[c];
    if (!col.any) continue;
    SCOPED_TRACE("column " + std::to_string(c));
    EXPECT_TRUE(has.count(col.first));
    EXPECT_TRUE(has.count(col.last));
    bool low = false;
    bool high = false;
    // The extremes only need to be met by some kept sample between the column's first and last,
    // since those bound what the column draws.
    for (std::size_t i = col.first; i <= col.last; ++i) {
      if (!has.count(i)) continue;
      low = low || values[i] == col.low;
      high = high || values[i] == col.high;
    }
    EXPECT_TRUE(low) << "lowest value " << col.low;
    EXPECT_TRUE(high) << "highest value " << col.high;
  }
  // Two drawn neighbours with a gap between them would join across it.
  for (std::size_t k = 1; k < kept.size(); ++k) {
    const std::size_t a = kept[k - 1];
    const std::size_t b = kept[k];
    // A pair with a gap at either end draws no line, so only pairs of real values are checked for
    // a bridged gap.
    if (std::isnan(values[a]) || std::isnan(values[b])) continue;
    for (std::size_t i = a + 1; i < b; ++i) ASSERT_FALSE(std::isnan(values[i])) << "gap at " << i << " bridged";
  }
}

struct ThinCase {
  const char* name;
  std::vector<long> times;
  std::vector<double> values;
  double x0;
  double x1;
  std::size_t columns;
  std::vector<std::size_t> kept;
  // In the table it is true only for the cases that drop samples.
  bool crowded = false;
};

class GraphThinTable : public ::testing::TestWithParam<ThinCase> {};

}  // namespace

TEST_P(GraphThinTable, KeepsTheSamplesThatShape) {
  const ThinCase& c = GetParam();

  const VL::ThinnedCurve thinned = VL::ThinnedSamples(c.times, c.values, c.x0, c.x1, c.columns);
  const std::vector<std::size_t>& kept = thinned.kept_;

  EXPECT_EQ(kept, c.kept);
  EXPECT_EQ(thinned.crowded_, c.crowded);
  // A zero column count would leave ExpectFaithful no column and wrap columns - 1, so it is
  // checked as one column.
  ExpectFaithful(c.times, c.values, c.x0, c.x1, std::max<std::size_t>(c.columns, 1), kept);
}

// In FirstLowHighLastPerColumn the first column holds 5, 1, 9, 4, 6, 3 at indices 0 to 5, so it
// keeps 0 (first), 1 (lowest), 2 (highest) and 5 (last). In the zoomed case the window 10.5 to
// 20.5 puts indices 11 to 15 in column 0, keeping 11 (first and lowest), 14 (highest) and 15.
// Indices 16 to 20 fall in column 1, which keeps 16, 17 (lowest) and 20 (highest and last), plus
// the outside neighbours 10 and 21.
INSTANTIATE_TEST_SUITE_P(
    GraphThin, GraphThinTable,
    ::testing::Values(
        ThinCase{"Empty", {}, {}, 0, 10, 100, {}},
        ThinCase{"OneSample", {5}, {3}, 0, 10, 100, {0}},
        ThinCase{"FewerSamplesThanColumnsPassThrough", Times(5), {1, 9, 2, 8, 3}, 0, 4, 100, {0, 1, 2, 3, 4}},
        ThinCase{"NoColumnsPassThrough", Times(5), {1, 9, 2, 8, 3}, 0, 4, 0, {0, 1, 2, 3, 4}},
        // Six samples per column: first, lowest, highest and last of each.
        ThinCase{"FirstLowHighLastPerColumn",
                 Times(12),
                 {5, 1, 9, 4, 6, 3, /**/ 2, 8, 7, 0, 3, 5},
                 0, 12, 2,
                 {0, 1, 2, 5, /**/ 6, 7, 9, 11},
                 true},
        // A run of two gaps keeps its first; each side is thinned on its own.
        ThinCase{"GapsAreKeptAndNeverBridged",
                 Times(12),
                 {5, 1, 9, kGap, kGap, 3, /**/ 2, 8, 7, 0, 3, 5},
                 0, 12, 2,
                 {0, 1, 2, 3, 5, /**/ 6, 7, 9, 11},
                 true},
        // Zoomed in: the neighbours outside the window keep the line entering and leaving.
        ThinCase{"TheSamplesJustOutsideTheWindowStay",
                 Times(30),
                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 5, 1, 6, 2, 7, 3, 8, 4, 9, 20, 21, 22, 23, 24, 25, 26, 27, 28},
                 10.5, 20.5, 2,
                 {10, 11, 14, 15, 16, 17, 20, 21},
                 true},
        ThinCase{"AWindowBetweenTwoSamplesDrawsTheirSegment", {0, 10}, {1, 2}, 2, 3, 10, {0, 1}},
        ThinCase{"AWindowAfterTheLastSample", {0, 1, 2}, {1, 2, 3}, 5, 9, 10, {2}}),
    [](const ::testing::TestParamInfo<ThinCase>& p) { return std::string(p.param.name); });

TEST(GraphThin, ALongNoisyCurveWithGapsKeepsItsShapeInAtMostFourSamplesPerColumn) {
  constexpr long kSamples = 100'000;
  const std::vector<long> times = Times(kSamples);
  // A fixed seed gives the same series on every run. About one sample in a thousand is a gap, and
  // a gap sample takes no second draw for its value.
  std::mt19937 random(11);
  std::vector<double> values;
  for (long i = 0; i < kSamples; ++i) values.push_back(random() % 1000 == 0 ? kGap : static_cast<double>(random() % 256));
  struct Window {
    double x0;
    double x1;
    std::size_t columns;
  };
  // The windows are the whole series, the middle half with edges between samples, and a window
  // starting before the first sample with an odd column count.
  const Window windows[] = {{0, kSamples - 1, 1200}, {25'000.5, 75'000.5, 1200}, {-10, 3'000, 97}};
  for (const Window& w : windows) {
    SCOPED_TRACE(w.x0);

    const std::vector<std::size_t> kept = VL::ThinnedSamples(times, values, w.x0, w.x1, w.columns).kept_;

    ExpectFaithful(times, values, w.x0, w.x1, w.columns, kept);
    const auto gaps = static_cast<std::size_t>(std::count_if(kept.begin(), kept.end(), [&](std::size_t i) {
      return std::isnan(values[i]);
    }));
    // Each gap splits a column's run in two: at most one more run per gap.
    EXPECT_LE(kept.size(), 4 * (w.columns + gaps) + gaps + 2);
  }
}

namespace {

// A NaN coordinate, x or y, marks a gap between strokes.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

struct StrokeCase {
  const char* name;
  std::vector<VL::CurvePoint> points;
  double pen;
  std::vector<VL::CurveBox> bars;
  std::vector<VL::CurveBox> segments;
};

class CrowdedStrokesTable : public ::testing::TestWithParam<StrokeCase> {};

}  // namespace

TEST_P(CrowdedStrokesTable, CoverWhatTheThickPolylineCovers) {
  const StrokeCase& c = GetParam();

  // Each bar spans a column's points widened by half the pen on every side. In
  // OneColumnIsOneBarFromLowestToHighest, x 10.25 to 10.75 and y 5 to 20 with pen 2 give 9.25, 4,
  // 11.75, 21.
  const VL::CurveStrokes strokes = VL::CrowdedCurveStrokes(c.points, c.pen);

  EXPECT_EQ(strokes.bars_, c.bars);
  EXPECT_EQ(strokes.segments_, c.segments);
}

// In NeighbouringColumnsShareTheirJoin, the join from (10.75, 10) to (11.25, 30) crosses the
// column border at y 20, so the first bar reaches 20.5 and the second starts at 19.5. Columns
// further apart are joined by a segment instead, and a gap leaves each side as separate bars with
// no join.
INSTANTIATE_TEST_SUITE_P(
    GraphThin, CrowdedStrokesTable,
    ::testing::Values(
        StrokeCase{"Nothing", {}, 2, {}, {}},
        // A lone point is the square a square-capped pen leaves; a thin pen counts as 1.
        StrokeCase{"OnePoint", {{10.5, 4}}, 0.3, {{10, 3.5, 11, 4.5}}, {}},
        StrokeCase{"OneColumnIsOneBarFromLowestToHighest",
                   {{10.25, 5}, {10.5, 20}, {10.75, 12}},
                   2,
                   {{9.25, 4, 11.75, 21}},
                   {}},
        // The line between neighbouring columns goes half into each bar.
        StrokeCase{"NeighbouringColumnsShareTheirJoin",
                   {{10.25, 0}, {10.75, 10}, {11.25, 30}, {11.75, 20}},
                   1,
                   {{9.75, -0.5, 11.25, 20.5}, {10.75, 19.5, 12.25, 30.5}},
                   {}},
        StrokeCase{"DistantColumnsAreJoinedByASegment",
                   {{10.5, 5}, {14.5, 9}},
                   1,
                   {{10, 4.5, 11, 5.5}, {14, 8.5, 15, 9.5}},
                   {{10.5, 5, 14.5, 9}}},
        StrokeCase{"AGapJoinsNothing",
                   {{10.5, 5}, {kNone, kNone}, {11.5, 9}, {kNone, 3}, {20.5, 1}},
                   1,
                   {{10, 4.5, 11, 5.5}, {11, 8.5, 12, 9.5}, {20, 0.5, 21, 1.5}},
                   {}}),
    [](const ::testing::TestParamInfo<StrokeCase>& p) { return std::string(p.param.name); });
