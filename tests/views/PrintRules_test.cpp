/*
 * Checks the print layout arithmetic with tables of worked cases. TablePrintOf scales the page to
 * the content width and counts rows per page and pages. PageRows gives one page its half-open
 * slice of rows. SerPrintOf counts serial lines per page and pages. PageFrameOf and the row-top
 * functions place the title, rules, footer and rows in 0.1 mm going down as negative y. The frame
 * texts are those the ViewsCatalogue fixture's dictionary gives for the tokens.
 */
#include <gtest/gtest.h>

#include "ViewsFixture.hpp"
#include "catalogue/DictTokens.hpp"
#include "views/PrintRules.hpp"
#include "views/SerViewRules.hpp"
#include "views/StsViewRules.hpp"

namespace Velmara {
namespace {

struct TableCase {
  int contentWidth, pitch;
  std::size_t rows;
  int printableWidth, printableHeight;
  TablePrint expected;
};

class TablePrintTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(TablePrintTable, ScalesThePageAndCountsPages) {
  const TableCase& c = GetParam();

  // Judging by the cases, the page height is scaled by contentWidth / printableWidth before rows
  // are counted: 4000 over 2000 gives 5600, then (5600 - 240) / 34 - 1 = 156 rows and 2 pages for
  // 254 rows.
  const TablePrint print = TablePrintOf(c.contentWidth, c.pitch, c.rows, c.printableWidth, c.printableHeight);

  EXPECT_EQ(print, c.expected);
}

// (2800 - 240) / 34 - 1 = 74 rows a page.
INSTANTIATE_TEST_SUITE_P(Cases, TablePrintTable,
                         ::testing::Values(TableCase{2000, -34, 254, 2000, 2800, {2800, 74, 4}},
                                           TableCase{2000, -34, 74, 2000, 2800, {2800, 74, 1}},
                                           TableCase{2000, -34, 75, 2000, 2800, {2800, 74, 2}},
                                           TableCase{2000, -34, 0, 2000, 2800, {2800, 74, 1}},
                                           TableCase{4000, -34, 254, 2000, 2800, {5600, 156, 2}},
                                           TableCase{1000, -34, 254, 4000, 2800, {700, 12, 22}},
                                           TableCase{2000, -34, 10, 2000, 200, {200, -2, 1}},
                                           TableCase{2000, -34, 10, 2000, 274, {274, 0, 1}}));

struct RangeCase {
  int page, perPage;
  std::size_t rows;
  PageRange expected;
};

class PageRowsTable : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PageRowsTable, GivesThePageItsShare) {
  EXPECT_EQ(PageRows(GetParam().page, GetParam().perPage, GetParam().rows), GetParam().expected);
}

// Pages count from 1 and each slice is clamped to the rows. Page 4 gets 222 to 254, page 5 gets
// the empty 254 to 254, and zero rows a page gives an empty slice.
INSTANTIATE_TEST_SUITE_P(Cases, PageRowsTable,
                         ::testing::Values(RangeCase{1, 74, 254, {0, 74}}, RangeCase{2, 74, 254, {74, 148}},
                                           RangeCase{4, 74, 254, {222, 254}}, RangeCase{1, 74, 0, {0, 0}},
                                           RangeCase{1, 0, 10, {0, 0}}, RangeCase{5, 74, 254, {254, 254}}));

struct SerialCase {
  std::size_t lines;
  int printableHeight;
  SerPrint expected;
};

class SerialPrintTable : public ::testing::TestWithParam<SerialCase> {};

TEST_P(SerialPrintTable, CountsLinesAndPages) {
  EXPECT_EQ(SerPrintOf(GetParam().lines, GetParam().printableHeight), GetParam().expected);
}

// (2800 - 240) div 110 - 1 = 22 lines a page.
INSTANTIATE_TEST_SUITE_P(Cases, SerialPrintTable,
                         ::testing::Values(SerialCase{10000, 2800, {22, 455}}, SerialCase{22, 2800, {22, 1}},
                                           SerialCase{23, 2800, {22, 2}}, SerialCase{0, 2800, {22, 1}},
                                           SerialCase{50, 300, {-1, 1}}));

class PrintFrame : public Test::ViewsCatalogue {};

TEST_F(PrintFrame, HoldsTitleRulesAndPageNumber) {
  const PageFrame frame = PageFrameOf(CTW_Status, 2000, 2800, 2, 4);

  EXPECT_EQ(frame.title_, L"EN CTW_Status");
  // Negative values lie below the top edge: the top rule is at -120, and the footer rule is at
  // -2690, 110 above the 2800 page height.
  EXPECT_EQ(frame.titleTop_, -10);
  EXPECT_EQ(frame.topRule_, -120);
  EXPECT_EQ(frame.footerRule_, -2690);
  EXPECT_EQ(frame.footerTextTop_, -2700);
  EXPECT_EQ(frame.right_, 2000);
  EXPECT_EQ(frame.footer_, L"EN CTW_Page 2 / 4");
}

TEST_F(PrintFrame, RowsStartUnderTheTopRule) {
  // Rows start 10 below the top rule and step by the pitch: -130 + 74 * -34 = -2646.
  EXPECT_EQ(PrintedRowTop(0, -34), -130);
  EXPECT_EQ(PrintedRowTop(74, -34), -2646);
  // With 74 rows a page the last one ends above the footer rule and one more would not.
  const int footerRule = PageFrameOf(CTW_Status, 2000, 2800, 1, 1).footerRule_;
  // Row 75 starts at -2680, above the footer rule at -2690; row 76 starts at -2714, below it.
  EXPECT_GE(PrintedRowTop(75, -34), footerRule);
  EXPECT_LT(PrintedRowTop(76, -34), footerRule);
  EXPECT_EQ(PrintedSerialLineTop(0), -130);
  // Serial lines step by 110: -130 - 21 * 110 = -2440.
  EXPECT_EQ(PrintedSerialLineTop(21), -2440);
}

}  // namespace
}  // namespace Velmara
