/*
 * Stateless arithmetic for the status table: the pitch and column anchors from font measures, the
 * mapping between heights, row numbers and addresses, the rectangle one row repaints, the scroll
 * extent and print pagination. StsView calls it with its own layout and active addresses.
 */
#include "views/StsViewRules.hpp"

#include <algorithm>
#include <cmath>

#include "network/MAP.hpp"

namespace Velmara {

StsLayout StsLayoutOf(const TextMeasure& measure, const std::array<int, 4>& widest) {
  StsLayout layout;
  layout.pitch_ = RowPitch(measure.xgyHeight_);
  for (std::size_t i = 0; i < kStsPositions.size(); ++i)
    layout.anchors_[i] = ColumnAnchor(kStsPositions[i], measure.xWidth_);
  SpreadAnchors(layout.anchors_, widest, measure.xWidth_);
  return layout;
}

std::size_t StsRowAt(const StsLayout& layout, std::size_t activeCount, double y) {
  // Rows run downward with a negative pitch, so a zero or positive pitch has no row to hit.
  if (layout.pitch_ >= 0) return 0;
  // With pitch -56, RowTop(0) is -10. Then y = -80 gives floor(-70 / -56) = 1, the first
  // instrument, and y = -30 gives 0, the header.
  const double k = std::floor((y - RowTop(0, layout.pitch_)) / layout.pitch_);
  if (k < 1 || k > static_cast<double>(activeCount)) return 0;
  return static_cast<std::size_t>(k);
}

std::vector<int> ActiveAddresses(const MAP& map) {
  std::vector<int> active;
  for (const auto& [address, node] : map)
    if (node.Opt().act_) active.push_back(address);
  return active;
}

std::size_t StsRowNumber(const std::vector<int>& active, int address) {
  // A binary search, so active must be in ascending order.
  const auto it = std::lower_bound(active.begin(), active.end(), address);
  if (it == active.end() || *it != address) return 0;
  return static_cast<std::size_t>(it - active.begin()) + 1;
}

RectL StsRowRect(const StsLayout& layout, std::size_t row, int widestStatus) {
  const int top = RowTop(static_cast<int>(row), layout.pitch_);
  // The pitch is negative, so the bottom lies below the top: top -66 with pitch -56 gives bottom
  // -121.
  return {0, top, layout.anchors_[3] + widestStatus, top + layout.pitch_ + 1};
}

std::optional<RectL> StsRepaintRect(const StsLayout& layout, const std::vector<int>& active,
                                    int address, int widestStatus) {
  const std::size_t row = StsRowNumber(active, address);
  if (row == 0) return std::nullopt;
  return StsRowRect(layout, row, widestStatus);
}

Extent StsScrollExtent(const StsLayout& layout, std::size_t activeCount, int widestStatus) {
  return {layout.anchors_[3] + widestStatus, TableScrollHeight(activeCount, layout.pitch_)};
}

TablePrint TablePrintOf(int contentWidth, int pitch, std::size_t rows, int printableWidth,
                        int printableHeight) {
  TablePrint print;
  // The page height is taken at the scale that fits the content width to the printable width, and
  // rows per page and the page count follow from it.
  print.pageHeight_ = ScaledPageHeight(contentWidth, printableWidth, printableHeight);
  print.rowsPerPage_ = TableRowsPerPage(print.pageHeight_, pitch);
  print.pages_ = PageCount(rows, print.rowsPerPage_);
  return print;
}

}  // namespace Velmara
