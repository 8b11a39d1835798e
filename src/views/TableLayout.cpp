/*
 * Row and column geometry for tables in 0.1 mm units with y going up, which makes row pitches
 * negative.
 */
#include "views/TableLayout.hpp"

#include <algorithm>

namespace Velmara {

namespace {

constexpr int kTopMargin = 10;

}  // namespace

// For example, xgyHeight 50 gives 0.5 * -110 - 1 = -56.
int RowPitch(int xgyHeight) { return static_cast<int>(xgyHeight / 100.0 * -110 - 1); }

int ColumnAnchor(int position, int xWidth) { return static_cast<int>(position * 0.06 * xWidth); }

int RowTop(int k, int pitch) { return k * pitch - kTopMargin; }

int TableScrollHeight(std::size_t rows, int pitch) {
  return kTopMargin - (static_cast<int>(rows) + 2) * pitch;
}

void SpreadAnchors(std::span<int> anchors, std::span<const int> widest, int gap) {
  for (std::size_t i = 1; i < anchors.size(); ++i) {
    const int before = i - 1 < widest.size() ? widest[i - 1] : 0;
    // Anchors are only ever pushed right. Anchors 36 and 648, with a first column 700 wide and a
    // gap of 30, move the second anchor to 766.
    anchors[i] = std::max(anchors[i], anchors[i - 1] + (before > 0 ? before + gap : 0));
  }
}

}  // namespace Velmara
