#include "views/GraphLabels.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace VL = Velmara;

TEST(GraphLabels, ShortStripsShowFewerValueLabelsAndNoneOutsideTheirRows) {
  struct Case {
    const char* name;
    std::vector<double> pixels;  // lowest value first, y down
    double label;
    double top;
    double bottom;
    std::vector<bool> shown;
  };
  const Case cases[] = {
      {"TallStripLabelsEveryTick", {100, 80, 60, 40, 20, 0}, 10, -20, 120, {true, true, true, true, true, true}},
      // Five pixels apart, 1.2 labels of 10 are needed: every third tick.
      {"ShortStripLabelsEveryFewTicks", {30, 25, 20, 15, 10, 5}, 10, 0, 40, {true, false, false, true, false, false}},
      // The ends would reach into the strips above and below.
      {"LabelsSpillingOutOfTheRowsAreDropped", {50, 30, 10}, 12, 8, 52, {false, true, false}},
      {"ARowLowerThanALabelShowsNone", {10}, 30, 0, 20, {false}},
      {"NoTicks", {}, 10, 0, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);

    EXPECT_EQ(VL::ShownValueLabels(c.pixels, c.label, c.top, c.bottom), c.shown);
  }
}

TEST(GraphLabels, TurnedLabelsNeedLessRoomAlongTheAxis) {
  struct Case {
    double angle;
    double spacing;
  };
  // A label 100 x 10: end to end 105 when level, 12 side by side when upright.
  const Case cases[] = {{0, 105}, {90, 12}, {-90, 12}, {30, 24}, {-30, 24}, {5, 105 / 0.99619469809174555}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);

    EXPECT_NEAR(VL::LabelSpacing(100, 10, c.angle), c.spacing, 1e-9);
  }
}

TEST(GraphLabels, NarrowTimeAxesLabelEveryFewTicks) {
  struct Case {
    double step;
    double angle;
    int every;
  };
  const Case cases[] = {
      {200, 0, 1},  // room for every label
      {105, 0, 1},  // just enough
      {50, 0, 3},   // 105 pixels needed
      {10, 90, 2},  // upright: 12 needed
      {0, 0, 1},    // no measure: as before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);

    EXPECT_EQ(VL::TimeLabelEvery(c.step, 100, 10, c.angle), c.every);
  }
}

TEST(GraphLabels, LowStripsGiveTheirEndNumbersRoomToTheCurve) {
  struct Case {
    int rows;
    int label;
    int margin;
  };
  const Case cases[] = {{200, 20, 11}, {60, 20, 11}, {59, 20, VL::kThinStripMargin}, {10, 20, VL::kThinStripMargin}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);

    EXPECT_EQ(VL::StripMargin(c.rows, c.label), c.margin);
  }
}

TEST(GraphLabels, TheBottomStripPlotsAsHighAsTheOthers) {
  struct Case {
    std::vector<int> heights;
    int bottom;
  };
  const Case cases[] = {
      {{70, 70, 70, 70, 20}, 60},  // the time axis took the bottom strip's share
      {{10, 10, -6}, 20},          // never below a label; a squeezed strip counts none
      {{}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bottom);

    EXPECT_EQ(VL::BottomStripHeight(c.heights, 20), c.bottom);
  }
}

TEST(GraphLabels, TimeLabelsMoveToEndAtTheirTickOrToCentreOnIt) {
  struct Case {
    double rotation;  // the plot's sense: negative is counterclockwise
    bool right;
    double shift;
  };
  const double c30 = std::cos(M_PI / 6);
  const Case cases[] = {
      {0, false, 0},           // the chart centres a level label already
      {0, true, -50},          // ... so a right-aligned one moves half its width left
      {-30, true, 0},          // a counterclockwise label already ends at its tick
      {-30, false, 50 * c30},  // centred: half its run across the axis to the right
      {30, true, -100 * c30},  // a clockwise label starts at its tick
      {30, false, -50 * c30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    EXPECT_NEAR(VL::TimeLabelShift(100, c.rotation, c.right), c.shift, 1e-9);
  }
}
