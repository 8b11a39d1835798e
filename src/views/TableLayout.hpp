#pragma once
// The layout arithmetic that the status and options views share: row pitch and column
// anchors from the measured font, row positions, scroll extents. Units: 0.1 mm, y up.

#include <cstddef>
#include <span>

namespace Velmara {

// The view's font as the widget measured it, in 0.1 mm.
struct TextMeasure {
  int xWidth_ = 0;     // width of "X"
  int xgyHeight_ = 0;  // height of "Xgy"
};

// About 110% of the text height, negative (rows go down).
int RowPitch(int xgyHeight);
// A reference position turned into a column's left edge for the font.
int ColumnAnchor(int position, int xWidth);
// Top of row k (0 = the header).
int RowTop(int k, int pitch);
// 10 - (rows + 2) × pitch: the scroll height of a table of that many instrument rows.
int TableScrollHeight(std::size_t rows, int pitch);

// Moves each anchor right until it sits one gap past the widest text of the column before
// it (which may have moved too), so that no text runs into the next column, and never left
// of the anchor before it. widest: one width per column in 0.1 mm, 0 for a column not measured.
void SpreadAnchors(std::span<int> anchors, std::span<const int> widest, int gap);

struct Extent {
  int width_ = 0;
  int height_ = 0;
  bool operator==(const Extent&) const = default;
};

}  // namespace Velmara
