/*
 * Turns printable page sizes into rows per page, page row ranges and row tops, all in the 0.1 mm,
 * y-up units of the header. It also fills a page's frame with its translated title, its rules and
 * a "page n / total" footer.
 */
#include "views/PrintRules.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"

namespace Velmara {

namespace {

constexpr int kTopMargin = 10;
// 10 + 120 + 110 = 240 units are taken from every page: the top margin, the space down to the top
// rule and the footer band.
constexpr int kBands = kTopMargin + -kPageTopRule + kPageFooterRule;  // 240

}  // namespace

int ScaledPageHeight(int contentWidth, int printableWidth, int printableHeight) {
  if (contentWidth <= 0 || printableWidth <= 0) return std::abs(printableHeight);
  // The 64-bit product keeps large sizes from overflowing int; printable height 2800, content
  // width 1000 and printable width 4000 give 700.
  return static_cast<int>(std::int64_t{std::abs(printableHeight)} * contentWidth / printableWidth);
}

int TableRowsPerPage(int pageHeight, int pitch) {
  if (pitch == 0) return 0;
  // Page height 2800 and pitch 50 give (2800 - 240) / 50 = 51 rows, less one for the header row,
  // so 50.
  return (std::abs(pageHeight) - kBands) / std::abs(pitch) - 1;
}

int PageCount(std::size_t rows, int rowsPerPage) {
  if (rowsPerPage <= 0 || rows == 0) return 1;
  const std::size_t per = static_cast<std::size_t>(rowsPerPage);
  return static_cast<int>((rows + per - 1) / per);
}

PageRange PageRows(int page, int rowsPerPage, std::size_t rows) {
  if (rowsPerPage <= 0 || page < 1) return {};
  const std::size_t per = static_cast<std::size_t>(rowsPerPage);
  // The first row is clamped to `rows`, so a page past the end gets the empty range [rows, rows).
  const std::size_t first = std::min(rows, (static_cast<std::size_t>(page) - 1) * per);
  return {first, std::min(rows, first + per)};
}

// Row 0 starts at -130, kTopMargin below the top rule, and each further row moves by `pitch`.
int PrintedRowTop(int k, int pitch) { return kPageTopRule + k * pitch - kTopMargin; }

int SerialLinesPerPage(int printableHeight) {
  return (printableHeight - kBands) / kSerialPrintLinePitch - 1;
}

int PrintedSerialLineTop(int j) { return kPageTopRule - kTopMargin - j * kSerialPrintLinePitch; }

PageFrame PageFrameOf(const StaticDictInd& title, int pageWidth, int pageHeight, int page, int pages) {
  PageFrame frame;
  frame.title_ = Translate(title);
  // Taking the absolute value puts the lower edge below 0 whatever the sign of pageHeight; the
  // footer rule sits 110 above it.
  const int lower = -std::abs(pageHeight);
  frame.footerRule_ = lower + kPageFooterRule;
  frame.footerTextTop_ = lower + kPageFooterTextTop;
  frame.right_ = pageWidth;
  frame.footer_ = Translate(CTW_Page) + L" " + std::to_wstring(page) + L" / " + std::to_wstring(pages);
  return frame;
}

}  // namespace Velmara
