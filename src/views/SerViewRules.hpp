#pragma once
// The serial troubleshooting view's arithmetic over the document's ring of serial text
// lines: the cursor (newest line) and start (oldest line) slots, which rows a growth
// repaints, which rows are visible, and print pagination.
//
// The ring holds its lines oldest first, so row r of the view shows ring line r; slots
// number the ring's places as if it overwrote its oldest line in place, which is how the
// cursor and start move.

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

#include "document/SerialText.hpp"
#include "network/DocSignal.hpp"
#include "views/TableLayout.hpp"
#include "views/ViewBasics.hpp"

namespace Velmara {

struct SerCursor {
  std::size_t known_ = 0;   // lines held at the last update
  std::size_t cursor_ = 0;  // slot of the line written last
  std::size_t start_ = 0;   // slot of the first line to draw
  bool operator==(const SerCursor&) const = default;
};

// A view opened on a ring that holds `held` lines: the newest is the cursor.
SerCursor SerCursorOf(std::size_t held);

// Rows [first_, end_) of the view.
struct SerRows {
  std::size_t first_ = 0;
  std::size_t end_ = 0;
  bool operator==(const SerRows&) const = default;
};

struct SerGrowth {
  SerCursor cursor_;
  SerRows band_;  // rows whose text changed: every held row when lines were dropped
  // Dropped lines move every older row up by as many rows; only the rows in fresh_ show a
  // text that no row showed before. `dropped_` is `held` when nothing old is kept.
  std::size_t dropped_ = 0;
  SerRows fresh_;
};

// After signal 26 (nothing dropped) or 27 (lines dropped). `held` is the ring's line count
// now, `newLines` how many lines the append started (0 when it only lengthened the last
// one). A growth without dropped lines repaints from the last line known before (it may
// have grown) to the newest; dropped lines move every row up, so all rows change, but all
// except the fresh ones only move.
SerGrowth SerOnGrowth(const SerCursor& before, DocSignal signal, std::size_t held, std::size_t newLines);

// After a font change: the view starts again just after the cursor.
SerCursor SerRestart(const SerCursor& before, std::size_t held);

// The row (0 = top) at which a slot is drawn.
std::size_t SerRowOfSlot(const SerCursor& cursor, std::size_t held, std::size_t slot);

inline constexpr int kSerTopMargin = 10;

// Rows one pitch apart below a top margin, y down, all in one unit: 0.1 mm in the drawing.
// On screen the rows lie a whole number of pixels apart below a margin of whole pixels, so
// that the pixels of rows already drawn can be moved by whole rows instead of drawn again.
struct SerRowGrid {
  int margin_ = kSerTopMargin;
  int pitch_ = 1;
  bool operator==(const SerRowGrid&) const = default;
};
// The screen's grid: the line height (0.1 mm) rounded up to pixels at `dpi`, at least one,
// and further up to the first pitch that is also whole in device pixels (`ratio` of them to a
// pixel, as with a scaled screen) when one lies within four pixels; the top margin rounded
// to the nearest pixel.
SerRowGrid SerScreenGrid(int lineHeight, double dpi, double ratio = 1);
int SerRowTop(const SerRowGrid& grid, std::size_t row);
// Down to the bottom of the last row.
int SerGridHeight(const SerRowGrid& grid, std::size_t held);
// The rows a viewport `height` high at scroll position `offset` shows, partly shown ones
// included.
SerRows SerVisibleRows(const SerRowGrid& grid, int offset, int height, std::size_t held);

// One append as the viewport saw it, in pixels down from the drawing's top.
struct SerAppendView {
  SerRowGrid grid_;  // on screen
  int height_ = 0;     // of the viewport
  int offset_ = 0;     // scroll position before the append
  int maxBefore_ = 0;  // largest scroll position before the append
  int maxAfter_ = 0;   // and after it
  std::size_t dropped_ = 0;
  SerRows fresh_;
};

// What the viewport does after an append: take the new scroll position, move the pixels
// already drawn by `scroll_` (negative: up), then draw again the viewport's pixel rows
// [top_, bottom_), which cover the fresh rows in sight and the strip the move uncovered.
// A move as large as the viewport draws all of it instead.
struct SerAppendRepaint {
  int offset_ = 0;  // the newest line when the view showed it; else the same lines
  int scroll_ = 0;
  int top_ = 0;
  int bottom_ = 0;
  bool operator==(const SerAppendRepaint&) const = default;
};
SerAppendRepaint SerAppendRepaintOf(const SerAppendView& view);

inline constexpr int kSerLeftMargin = 10;
inline constexpr int kSerTraceGap = 40;  // between a raw line and its decoded trace

// The width in 0.1 mm of a text in the view's font; `trace` for a decoded trace, which is
// drawn in italics.
using SerTextWidth = std::function<double(const std::wstring& text, bool trace)>;
// The widest of the rows `rows` as drawn, in 0.1 mm rounded up: the raw line and, when
// `trace` is on and the line holds records, its decoded trace a gap after it. 0 for none.
int SerWidestLine(const SerialText& text, SerRows rows, bool trace, const SerTextWidth& width);
// The drawing's width for its widest line.
inline int SerDrawingWidth(int widest) { return kSerLeftMargin + widest; }

struct SerPrint {
  int linesPerPage_ = 0;
  int pages_ = 1;
  bool operator==(const SerPrint&) const = default;
};
// Printable height in 0.1 mm. A page that holds no line prints the lines' first page empty.
SerPrint SerPrintOf(std::size_t held, int printableHeight);

// What "Save" writes: every line held, oldest first, in UTF-8, each ended by a line feed.
std::string SerialFileText(const SerialText& text);
// The proposed name of the saved text: "VL_Ser_Comm_" YYYYMMDD_HHMMSS (local time) ".txt".
std::wstring SerialFileName(std::time_t now);

}  // namespace Velmara
