#include "views/SerViewRules.hpp"

#include <algorithm>

#include "views/PrintRules.hpp"

namespace Velmara {

SerCursor SerCursorOf(std::size_t held) { return {held, held == 0 ? 0 : held - 1, 0}; }

SerGrowth SerOnGrowth(const SerCursor& before, DocSignal signal, std::size_t held, std::size_t newLines) {
  SerGrowth growth{before, {}};
  SerCursor& c = growth.cursor_;
  if (held == 0) return {SerCursor{}, {}};
  if (signal == DocSignal::SerialTextWrapped) {
    // One step per started line: an append of several lines moves the cursor as far.
    const std::size_t steps = std::max<std::size_t>(newLines, 1);
    c.cursor_ = (c.cursor_ + steps) % held;
    c.start_ = (c.cursor_ + 1) % held;
    c.known_ = held;
    growth.band_ = {0, held};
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
  return growth;
}

SerCursor SerRestart(const SerCursor& before, std::size_t held) {
  SerCursor c = before;
  c.start_ = held == 0 ? 0 : (c.cursor_ + 1) % held;
  return c;
}

std::size_t SerRowOfSlot(const SerCursor& cursor, std::size_t held, std::size_t slot) {
  if (held == 0) return 0;
  return (slot % held + held - cursor.start_ % held) % held;
}

int SerLineTop(std::size_t row, int lineHeight) {
  return -kSerTopMargin - static_cast<int>(row) * lineHeight;
}

RectL SerRowsRect(const SerRows& rows, int lineHeight, int width) {
  return {0, SerLineTop(rows.first_, lineHeight), width, SerLineTop(rows.end_, lineHeight)};
}

Extent SerScrollExtent(std::size_t held, int lineHeight, int widestLine) {
  return {widestLine, kSerTopMargin + static_cast<int>(held) * lineHeight};
}

int SerOffsetShowingNewest(std::size_t held, int lineHeight, int viewportHeight) {
  return std::max(0, SerScrollExtent(held, lineHeight, 0).height_ - viewportHeight);
}

SerRows SerVisibleRows(int offset, int viewportHeight, int lineHeight, std::size_t held) {
  if (lineHeight <= 0 || held == 0) return {};
  const int from = std::max(0, offset - kSerTopMargin);
  const int to = std::max(0, offset + viewportHeight - kSerTopMargin);
  const std::size_t first = std::min(held, static_cast<std::size_t>(from / lineHeight));
  const std::size_t end = std::min(held, static_cast<std::size_t>((to + lineHeight - 1) / lineHeight));
  return {first, std::max(first, end)};
}

SerPrint SerPrintOf(std::size_t held, int printableHeight) {
  SerPrint print;
  print.linesPerPage_ = SerialLinesPerPage(printableHeight);
  print.pages_ = PageCount(held, print.linesPerPage_);
  return print;
}

}  // namespace Velmara
