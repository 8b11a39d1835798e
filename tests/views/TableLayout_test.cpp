/*
 * Checks SpreadAnchors against a table: each anchor moves right until the widest text of the
 * column before it, plus the gap of 5, ends at or before it.
 */
#include "views/TableLayout.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace Velmara::Test {
namespace {

struct SpreadCase {
  const char* what;
  std::vector<int> anchors;
  std::vector<int> widest;
  std::vector<int> spread;
};

class SpreadAnchorsCases : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(SpreadAnchorsCases, NoTextRunsIntoTheNextColumn) {
  std::vector<int> anchors = GetParam().anchors;
  // The anchors change in place; the last width has no next anchor, so it moves nothing.
  SpreadAnchors(anchors, GetParam().widest, 5);
  EXPECT_EQ(anchors, GetParam().spread) << GetParam().what;
}

// In the carried case, 0+150+5 moves the second anchor to 155, then 155+120+5 moves the third to
// 280.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadAnchorsCases,
    ::testing::Values(SpreadCase{"texts that fit", {0, 100, 200}, {90, 90, 500}, {0, 100, 200}},
                      SpreadCase{"a text one gap short of fitting", {0, 100, 200}, {96, 0, 0}, {0, 101, 200}},
                      SpreadCase{"a push carried on", {0, 100, 200}, {150, 120, 0}, {0, 155, 280}},
                      // An unmeasured column keeps the next one from moving left of it.
                      SpreadCase{"past an unmeasured column", {0, 100, 200}, {300, 0, 0}, {0, 305, 305}},
                      SpreadCase{"fewer widths than anchors", {0, 100, 200}, {300}, {0, 305, 305}},
                      SpreadCase{"no anchor", {}, {300}, {}}));

}  // namespace
}  // namespace Velmara::Test
