/*
 * Checks the pure functions behind zooming and panning a graph. They find the sample nearest a
 * time, fit a window with grid steps to a run of samples, and turn keys and wheel turns into zoom
 * steps. They also zoom around a pointer, pan, and space axis labels so they stay readable. Zoom
 * and pan return a new SampleRange of indices, or nothing when the request would change nothing or
 * passes a limit. Factors above 1 zoom in and factors below 1 zoom out.
 */
#include "views/GraphZoom.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace VL = Velmara;

namespace {

// Eleven samples, one every 10 s.
std::vector<long> EveryTen() {
  std::vector<long> times;
  for (long t = 0; t <= 100; t += 10) times.push_back(t);
  return times;
}

// The factor for n quarter steps out is 2^(-n/4), so four steps halve the span.
double QuarterSteps(int n) { return std::pow(2.0, -n / 4.0); }

}  // namespace

TEST(GraphZoom, NearestSamplePicksTheLaterOneHalfwayAndClampsAtBothEnds) {
  const std::vector<long> times = {0, 10, 20, 40};
  struct Case {
    double x;
    std::size_t nearest;
  };
  // A time exactly halfway goes to the later sample: 5 between 0 and 10 gives 1, and 30 between 20
  // and 40 gives 3.
  const Case cases[] = {
      {-5, 0},    // before the first
      {0, 0},     // equal
      {4.9, 0},   {5, 1},  // halfway: the later
      {10, 1},    {29.9, 2}, {30, 3},
      {40, 3},    {1e9, 3},  // after the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);

    EXPECT_EQ(VL::NearestSample(times, c.x), c.nearest);
  }
}

TEST(GraphZoom, SampleLookupClampsTheIndexToTheLastSample) {
  const std::vector<long> times = {0, 10, 20};
  const std::vector<double> values = {1.5, 2.5, 3.5};

  EXPECT_EQ(VL::SampleTime(times, 1), 10);
  EXPECT_EQ(VL::SampleTime(times, 7), 20);
  EXPECT_EQ(VL::SampleValue(values, 7), 3.5);
}

TEST(GraphZoom, StripWindowSpansTheSamplesWithFifthGridSteps) {
  const std::vector<long> times = {0, 10, 20, 40, 50};
  const std::vector<double> values = {1, 5, 3, -2, 4};
  const std::vector<long> tight = {0, 1, 2};
  const std::vector<double> flat = {7, 7, 7};
  struct Case {
    const std::vector<long>& times;
    const std::vector<double>& values;
    std::size_t i0, i1;
    VL::GraphWindow window;
  };
  // The window spans the samples' times and values, and each grid step is a fifth of its span.
  // Indices 1 to 3 span 10 to 40 and -2 to 5, giving steps 6 and 1.4. A single sample is widened
  // to a neighbour, backwards unless it is the first, and an i1 past the end is clamped. A zero
  // value span shows the floors of 1 s and 0.1.
  const Case cases[] = {
      {times, values, 1, 3, {10, 40, -2, 5, 6, 1.4}},
      {times, values, 2, 2, {10, 20, 3, 5, 2, 0.4}},   // one sample: widened backwards
      {times, values, 0, 0, {0, 10, 1, 5, 2, 0.8}},    // the first: widened forwards
      {times, values, 3, 99, {40, 50, -2, 4, 2, 1.2}},  // clamped to the last
      {tight, flat, 0, 1, {0, 1, 7, 7, 1, 0.1}},        // steps never below 1 s and 0.1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.i0 << ".." << c.i1);

    const VL::GraphWindow w = VL::StripWindow(c.times, c.values, c.i0, c.i1);

    EXPECT_DOUBLE_EQ(w.x0_, c.window.x0_);
    EXPECT_DOUBLE_EQ(w.x1_, c.window.x1_);
    EXPECT_DOUBLE_EQ(w.y0_, c.window.y0_);
    EXPECT_DOUBLE_EQ(w.y1_, c.window.y1_);
    EXPECT_DOUBLE_EQ(w.xStep_, c.window.xStep_);
    EXPECT_DOUBLE_EQ(w.yStep_, c.window.yStep_);
  }
}

TEST(GraphZoom, ZoomAroundRefusesAtTheLimitsAndAdjustsStepsThatChangeNothing) {
  const std::vector<long> ten = EveryTen();
  const std::vector<long> gap = {0, 100, 101, 200, 300};
  const std::vector<long> four = {0, 100, 200, 300};
  struct Case {
    const char* what;
    const std::vector<long>& times;
    double left, right, factor, pointer;
    std::optional<VL::SampleRange> range;
  };
  // A zoom that would leave a single sample is widened by one: i0 moves back, or i1 moves on when
  // i0 is already 0.
  const Case cases[] = {
      {"in on two neighbours is refused", ten, 30, 40, 2, 35, std::nullopt},
      {"factor 1 on two neighbours is refused", ten, 30, 40, 1, 35, std::nullopt},
      {"out with everything shown is refused", ten, 0, 100, QuarterSteps(1), 0, std::nullopt},
      {"factor 1 with everything shown is refused", ten, 0, 100, 1, 0, std::nullopt},
      {"in by 2 around the pointer", ten, 0, 100, 2, 50, VL::SampleRange{3, 8}},
      {"in by 2 around a pointer near the start", ten, 0, 100, 2, 12.9, VL::SampleRange{0, 4}},
      {"out by one quarter step: same samples, one more", ten, 30, 60, QuarterSteps(1), 99,
       VL::SampleRange{2, 6}},
      {"out by ten quarter steps", ten, 30, 60, QuarterSteps(10), 99, VL::SampleRange{0, 10}},
      {"i1 = i0 moves i0 back", gap, 100, 300, 8, 200, VL::SampleRange{2, 3}},
      {"i1 = i0 = 0 moves i1 on", four, 0, 300, 8, 0, VL::SampleRange{0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);

    EXPECT_EQ(VL::ZoomAround(c.times, c.left, c.right, c.factor, c.pointer), c.range);
  }
}

TEST(GraphZoom, KeysZoomInByTwoOutByQuarterStepsUpToTenAndZeroResets) {
  using Kind = VL::GraphZoomStep::Kind;
  struct Case {
    VL::GraphKey key;
    int repeat;
    Kind kind;
    double factor;
  };
  // Plus zooms in by 2 whatever the repeat count. Minus zooms out one quarter step per repeat,
  // four giving 0.5, capped at ten steps. Left and Right pan a quarter backwards or forwards, also
  // regardless of repeat, Zero resets, and any other key does nothing.
  const Case cases[] = {
      {VL::GraphKey::Zero, 1, Kind::Reset, 1},
      {VL::GraphKey::Plus, 1, Kind::Around, 2},
      {VL::GraphKey::Plus, 5, Kind::Around, 2},
      {VL::GraphKey::Minus, 1, Kind::Around, QuarterSteps(1)},
      {VL::GraphKey::Minus, 4, Kind::Around, 0.5},
      {VL::GraphKey::Minus, 10, Kind::Around, QuarterSteps(10)},
      {VL::GraphKey::Minus, 20, Kind::Around, QuarterSteps(10)},
      {VL::GraphKey::Left, 1, Kind::Pan, -0.25},
      {VL::GraphKey::Right, 3, Kind::Pan, 0.25},
      {VL::GraphKey::Other, 1, Kind::None, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.key) << " x" << c.repeat);

    const VL::GraphZoomStep step = VL::KeyZoom(c.key, c.repeat);

    EXPECT_EQ(step.kind_, c.kind);
    EXPECT_DOUBLE_EQ(step.factor_, c.factor);
  }
}

TEST(GraphZoom, PanningMovesTheWindowWithinTheSamples) {
  // Samples every 60 s from 0 to 3540.
  std::vector<long> times;
  // Sixty samples, indices 0 to 59, one per minute.
  for (long t = 0; t < 3600; t += 60) times.push_back(t);
  struct Case {
    const char* what;
    double left, right, shift;
    std::optional<VL::SampleRange> range;
  };
  // Shifted bounds go to their nearest samples, halfway to the later one. For example, 900 to 2700
  // moved by 450 is 1350 to 3150, which is 22.5 and 52.5 samples in, hence 23 and 53. A shift past
  // either end is cut so the 1800 s window rests on the first or last sample. A window already at
  // the end, one showing everything, a shift under half a second and an empty series give nothing.
  const Case cases[] = {
      {"later by a quarter", 900, 2700, 450, VL::SampleRange{23, 53}},
      {"earlier by a quarter", 900, 2700, -450, VL::SampleRange{8, 38}},
      {"stops at the last sample", 900, 2700, 5000, VL::SampleRange{29, 59}},
      {"stops at the first sample", 900, 2700, -5000, VL::SampleRange{0, 30}},
      {"nothing further at the end", 1740, 3540, 600, std::nullopt},
      {"nothing to move when all is shown", 0, 3540, 600, std::nullopt},
      {"less than half a second moves nothing", 900, 2700, 0.2, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);

    EXPECT_EQ(VL::PanWindow(times, c.left, c.right, c.shift), c.range);
  }
  EXPECT_EQ(VL::PanWindow({}, 0, 10, 5), std::nullopt);
}

TEST(GraphZoom, WheelZoomsInTowardsTheUserAndOutByWholeNotches) {
  struct Case {
    int delta;
    double factor;
  };
  // A delta of zero or less zooms in by 2. A positive delta zooms out one quarter step per whole
  // 120, cut down so 60 gives factor 1 and 359 gives two steps, and it is capped at ten steps.
  const Case cases[] = {
      {-120, 2}, {0, 2}, {60, 1}, {120, QuarterSteps(1)}, {359, QuarterSteps(2)},
      {1200, QuarterSteps(10)}, {2400, QuarterSteps(10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);

    const VL::GraphZoomStep step = VL::WheelZoom(c.delta);

    EXPECT_EQ(step.kind_, VL::GraphZoomStep::Kind::Around);
    EXPECT_DOUBLE_EQ(step.factor_, c.factor);
  }
}

TEST(GraphZoom, LabelledStepsDoubleUntilTheLabelsOfALowStripStandApart) {
  struct Case {
    double step;
    double span;
    int pixels;
    int label;
    double readable;
  };
  // Label spacing is step * pixels / span, and the step doubles until that reaches 1.2 times the
  // label size. So 2 over 10 on 55 px is 11 px, under 18, and becomes 4 at 22 px. On 20 px it
  // takes 16, more than the whole span. Zero pixels or a zero step leave the step as given.
  const Case cases[] = {
      {2, 10, 300, 15, 2},    // 60 px apart: as the grid says
      {2, 10, 55, 15, 4},     // 11 px apart: every other
      {2, 10, 20, 15, 16},    // never two labels: past the span
      {0.1, 0.5, 40, 14, 0.4},  // 16 px is short of 1.2 x 14
      {2, 10, 0, 15, 2},      // not laid out yet
      {0, 10, 55, 15, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step << " over " << c.span << " on " << c.pixels << " px");

    EXPECT_DOUBLE_EQ(VL::ReadableStep(c.step, c.span, c.pixels, c.label), c.readable);
  }
}
