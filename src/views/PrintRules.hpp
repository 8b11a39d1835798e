#pragma once
// Print pagination and the frame of a printed page (title, rules, page number) shared by
// the status, options and serial views. Units are the views' 0.1 mm, y pointing up; a page
// starts at y = 0 and goes down to -height.

#include <cstddef>
#include <string>

#include "catalogue/StaticDictInd.hpp"
#include "views/ViewBasics.hpp"

namespace Velmara {

inline constexpr int kPageTitleTop = -10;
inline constexpr int kPageTopRule = -120;
inline constexpr int kPageFooterRule = 110;     // above the lower edge
inline constexpr int kPageFooterTextTop = 100;  // above the lower edge
inline constexpr int kSerialPrintLinePitch = 110;

// The page height in logical units when the content width is scaled to the printable
// width with the same factor on both axes (printable sizes in any one unit). A content
// width of 0 or less keeps the printable height.
int ScaledPageHeight(int contentWidth, int printableWidth, int printableHeight);

// Instrument rows that fit a page under the header row; 0 or less when none fits.
int TableRowsPerPage(int pageHeight, int pitch);
// ceil(rows / rows per page); 1 when no row fits a page or there is no row.
int PageCount(std::size_t rows, int rowsPerPage);

// The rows [first_, end_) (0 = the first instrument or line) of page `page` (from 1).
struct PageRange {
  std::size_t first_ = 0;
  std::size_t end_ = 0;
  bool operator==(const PageRange&) const = default;
};
PageRange PageRows(int page, int rowsPerPage, std::size_t rows);

// Top of row k of a printed table page (0 = the header), under the top rule.
int PrintedRowTop(int k, int pitch);

// Lines of the serial text on a page of that printable height (0.1 mm).
int SerialLinesPerPage(int printableHeight);
// Top of the line j (from 0) of a printed serial page.
int PrintedSerialLineTop(int j);

struct PageFrame {
  std::wstring title_;
  int titleTop_ = kPageTitleTop;
  int topRule_ = kPageTopRule;
  int footerRule_ = 0;
  int footerTextTop_ = 0;
  int right_ = 0;          // the rules go from 0 to here; the footer is right-aligned here
  std::wstring footer_;    // "Page 2 / 5" in the current language
  bool operator==(const PageFrame&) const = default;
};

// The title is the text of `title` in the current language.
PageFrame PageFrameOf(const StaticDictInd& title, int pageWidth, int pageHeight, int page, int pages);

}  // namespace Velmara
