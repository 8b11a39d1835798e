/*
 * Holds the serial view's arithmetic, kept apart from Qt so that each step is a plain function of
 * its inputs. SerOnGrowth turns a document growth into a new cursor, a count of dropped rows and
 * the rows with new text. SerScreenGrid gives whole-pixel rows. SerAppendRepaintOf combines the
 * grid, the dropped count and the fresh rows into a scroll and a strip to repaint. Pagination,
 * save text and the file name are also derived here.
 */
#include "views/SerViewRules.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>

#include "base/Utf8.hpp"
#include "views/PrintRules.hpp"
#include "views/SerTrace.hpp"

namespace Velmara {

// Example: 5 lines held gives known 5, cursor 4 and start 0; none held gives all zeros.
SerCursor SerCursorOf(std::size_t held) { return {held, held == 0 ? 0 : held - 1, 0}; }

SerGrowth SerOnGrowth(const SerCursor& before, DocSignal signal, std::size_t held, std::size_t newLines) {
  SerGrowth growth{before, {}, 0, {}};
  SerCursor& c = growth.cursor_;
  // An empty ring drops every row count and cursor.
  if (held == 0) return {SerCursor{}, {}, 0, {}};
  if (signal == DocSignal::SerialTextWrapped) {
    // One step per started line: an append of several lines moves the cursor as far.
    const std::size_t steps = std::max<std::size_t>(newLines, 1);
    c.cursor_ = (c.cursor_ + steps) % held;
    c.start_ = (c.cursor_ + 1) % held;
    c.known_ = held;
    growth.band_ = {0, held};
    // The rows known before plus the started ones, less the rows held now, were dropped;
    // the last row known before (it may have grown) moved up as far.
    const std::size_t total = before.known_ + newLines;
    // If nothing was known before, or the counts do not fit a partial drop, all rows count as
    // fresh. Example: known 100, 3 started, 100 held gives total 103 and 3 dropped. The last row
    // known, 99, is now row 96, so fresh is 96 to 100.
    if (before.known_ == 0 || total < held || total - held >= held) {
      growth.dropped_ = held;
      growth.fresh_ = {0, held};
    } else {
      // At least 1, because a wrap always drops a line even when no line was started.
      growth.dropped_ = std::max<std::size_t>(total - held, 1);
      const std::size_t lastKnown = before.known_ - 1;
      growth.fresh_ = {lastKnown > growth.dropped_ ? lastKnown - growth.dropped_ : 0, held};
    }
    return growth;
  }
  if (c.known_ > held) c = SerCursor{};  // a new text: start over
  if (c.known_ < held) {
    c.cursor_ = held - 1;
    c.known_ = held;
  }
  if (c.cursor_ >= held) c.cursor_ = 0;
  if (c.start_ >= held) c.start_ = 0;
  const std::size_t lastKnown = before.known_ == 0 || before.known_ > held ? 0 : before.known_ - 1;
  growth.band_ = {lastKnown, held};
  growth.fresh_ = growth.band_;
  return growth;
}

SerCursor SerRestart(const SerCursor& before, std::size_t held) {
  SerCursor c = before;
  c.start_ = held == 0 ? 0 : (c.cursor_ + 1) % held;
  return c;
}

std::size_t SerRowOfSlot(const SerCursor& cursor, std::size_t held, std::size_t slot) {
  if (held == 0) return 0;
  // Example: 5 held, start 3 and slot 1 give (1 + 5 - 3) % 5, which is row 3.
  return (slot % held + held - cursor.start_ % held) % held;
}

SerRowGrid SerScreenGrid(int lineHeight, double dpi, double ratio) {
  // Pixels per 0.1 mm, since an inch is 254 tenths of a millimetre.
  const double perUnit = dpi / 254.0;
  // The pitch rounds up, so that a line's glyphs never reach into the next row.
  const int pitch = std::max(1, static_cast<int>(std::ceil(lineHeight * perUnit - 1e-9)));
  const auto whole = [ratio](int p) {
    const double device = p * ratio;
    return std::abs(device - std::round(device)) < 1e-6;
  };
  int devicePitch = pitch;
  while (!whole(devicePitch) && devicePitch < pitch + 4) ++devicePitch;
  return {static_cast<int>(std::lround(kSerTopMargin * perUnit)), whole(devicePitch) ? devicePitch : pitch};
}

int SerRowTop(const SerRowGrid& grid, std::size_t row) {
  return grid.margin_ + static_cast<int>(row) * grid.pitch_;
}

int SerGridHeight(const SerRowGrid& grid, std::size_t held) { return SerRowTop(grid, held); }

// Example: margin 4, pitch 16, offset 100 and height 50 give from 96, which is row 6, and to 146,
// which rounds up to 10, so rows 6 to 10.
SerRows SerVisibleRows(const SerRowGrid& grid, int offset, int height, std::size_t held) {
  if (grid.pitch_ <= 0 || held == 0) return {};
  const int from = std::max(0, offset - grid.margin_);
  const int to = std::max(0, offset + height - grid.margin_);
  const std::size_t first = std::min(held, static_cast<std::size_t>(from / grid.pitch_));
  const std::size_t end = std::min(held, static_cast<std::size_t>((to + grid.pitch_ - 1) / grid.pitch_));
  return {first, std::max(first, end)};
}

SerAppendRepaint SerAppendRepaintOf(const SerAppendView& view) {
  SerAppendRepaint r;
  const std::int64_t pitch = view.grid_.pitch_;
  const std::int64_t moved = static_cast<std::int64_t>(view.dropped_) * pitch;
  // At the bottom the view follows the newest line; above it, it follows the lines it shows.
  const std::int64_t offset = view.offset_ >= view.maxBefore_ ? view.maxAfter_ : view.offset_ - moved;
  r.offset_ = static_cast<int>(std::clamp<std::int64_t>(offset, 0, std::max(0, view.maxAfter_)));
  // A text at viewport y before is at y + shift now.
  const std::int64_t shift = std::int64_t(view.offset_) - r.offset_ - moved;
  const std::int64_t height = view.height_;
  // A shift of a whole viewport or more leaves no old pixel to keep.
  if (shift >= height || -shift >= height) {
    r.top_ = 0;
    r.bottom_ = view.height_;
    return r;
  }
  r.scroll_ = static_cast<int>(shift);
  std::int64_t top = height, bottom = 0;  // empty
  if (shift < 0) {
    top = height + shift;
    bottom = height;
  } else if (shift > 0) {
    top = 0;
    bottom = shift;
  }
  if (view.fresh_.end_ > view.fresh_.first_) {
    const std::int64_t first = view.grid_.margin_ + std::int64_t(view.fresh_.first_) * pitch - r.offset_;
    const std::int64_t end = view.grid_.margin_ + std::int64_t(view.fresh_.end_) * pitch - r.offset_;
    // Fresh rows outside the viewport add nothing, and those partly in sight are clipped to it.
    if (first < height && end > 0) {
      top = std::min(top, std::max<std::int64_t>(first, 0));
      bottom = std::max(bottom, std::min(end, height));
    }
  }
  if (top < bottom) {
    r.top_ = static_cast<int>(top);
    r.bottom_ = static_cast<int>(bottom);
  }
  return r;
}

int SerWidestLine(const SerialText& text, SerRows rows, bool trace, const SerTextWidth& width) {
  double widest = 0;
  // Rows past the text's end are ignored, so too large an end is harmless.
  for (std::size_t r = rows.first_; r < std::min(rows.end_, text.Size()); ++r) {
    const std::wstring& line = text.Line(r);
    double drawn = width(line, false);
    if (trace) {
      const std::wstring decoded = TraceText(DecodeTraceLine(line));
      if (!decoded.empty()) drawn += kSerTraceGap + width(decoded, true);
    }
    widest = std::max(widest, drawn);
  }
  return static_cast<int>(std::ceil(widest));
}

SerPrint SerPrintOf(std::size_t held, int printableHeight) {
  SerPrint print;
  print.linesPerPage_ = SerialLinesPerPage(printableHeight);
  print.pages_ = PageCount(held, print.linesPerPage_);
  return print;
}

std::string SerialFileText(const SerialText& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.Size(); ++i) {
    bytes += ToUtf8(text.Line(i));
    bytes += '\n';
  }
  return bytes;
}

std::wstring SerialFileName(std::time_t now) {
  std::tm local{};
  wchar_t stamp[32] = L"";
  // If the local time cannot be found, the stamp stays empty and only the prefix and ".txt"
  // remain.
  if (localtime_r(&now, &local) != nullptr) std::wcsftime(stamp, 32, L"%Y%m%d_%H%M%S", &local);
  return std::wstring(L"VL_Ser_Comm_") + stamp + L".txt";
}

}  // namespace Velmara
