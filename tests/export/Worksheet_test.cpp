/*
 * Checks the worksheet's cell grid and how it is encoded, by saving workbooks and reading them
 * back with ReadXls. CellAt gives a cell only inside rows 0..MaxRow and columns 0..MaxColumn. Rows
 * are encoded block by block as writing moves on, so one test reopens a row after its block was
 * encoded and saves again. Another test fills every row of the grid, and a third writes the widest
 * export row by row and checks each value exactly.
 */
#include "export/Worksheet.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "TempDir.hpp"
#include "XlsProbe.hpp"
#include "export/CellFormat.hpp"
#include "export/Font.hpp"
#include "export/FormatManager.hpp"
#include "export/Workbook.hpp"

namespace VL = Velmara;
namespace YX = Velmara::YExcel;

// The grid is 65536 rows by 256 columns. Negative indices and the extremes of int give nullptr.
TEST(Worksheet, RefusesCellsBeyondTheGrid) {
  struct Case {
    int row;
    int column;
    bool inside;
  };
  const Case cases[] = {
      {0, 0, true},        {65535, 255, true},  {-1, 0, false},      {0, -1, false},
      {65536, 0, false},   {0, 256, false},     {INT_MAX, 0, false}, {0, INT_MIN, false},
  };
  YX::Workbook book(1);

  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    EXPECT_EQ(book.Sheet(0)->CellAt(c.row, c.column) != nullptr, c.inside);
  }
}

// The cell at (7,3) is written before every row is filled, then read again afterwards. It must
// still be there after its block has been encoded.
TEST(Worksheet, HoldsEveryRowUpToTheLastRowAndColumn) {
  const VL::Test::TempDir dir;
  YX::Workbook book(1);
  YX::Worksheet* sheet = book.Sheet(0);
  sheet->CellAt(7, 3)->SetText(L"early");
  for (int row = 0; row <= YX::Worksheet::MaxRow; ++row)
    sheet->CellAt(row, 0)->SetNumber(row * 0.5);
  sheet->CellAt(YX::Worksheet::MaxRow, YX::Worksheet::MaxColumn)->SetText(L"last");

  EXPECT_EQ(sheet->CellAt(7, 3)->Text(), L"early");  // its block opens again with its cells
  ASSERT_TRUE(book.SaveAs((dir / "rows.xls").wstring())) << book.LastError();
  const VL::Test::XlsBook read = VL::Test::ReadXls(dir / "rows.xls");

  ASSERT_TRUE(read.read);
  // Filling up to MaxRow and MaxColumn gives the full 65536 × 256 extent.
  EXPECT_EQ(read.sheets[0].rows, 65536);
  EXPECT_EQ(read.sheets[0].columns, 256);
  int wrong = 0;
  for (int row = 0; row <= YX::Worksheet::MaxRow; ++row) {
    const auto* cell = read.At(0, row, 0);
    if (cell == nullptr || cell->number != row * 0.5) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
  ASSERT_NE(read.At(0, 65535, 255), nullptr);
  EXPECT_EQ(read.At(0, 65535, 255)->text, "last");
  ASSERT_NE(read.At(0, 7, 3), nullptr);
  EXPECT_EQ(read.At(0, 7, 3)->text, "early");
}

// Rows are encoded block by block as the writer moves on; a row asked for again after its
// block was encoded gets its cells back, every kind of content and format included.
TEST(Worksheet, RowOfAnEncodedBlockComesBackWithItsCells) {
  const VL::Test::TempDir dir;
  YX::Workbook book(1);
  YX::Worksheet* sheet = book.Sheet(0);
  const YX::FormatManager formats(book);
  YX::CellFormat bold(formats);
  YX::Font font;
  font.SetWeight(700);
  bold.SetFont(font);
  // A mix of small integers, tenths, a large time in seconds, a day number with a long fraction
  // and a huge value.
  const double numbers[] = {3.0, 23.4, -0.1, 1299225903.0, 40606.378506944445, 1e300};
  for (int c = 0; c < 6; ++c) sheet->CellAt(1, c)->SetNumber(numbers[c]);  // runs of compact numbers
  sheet->CellAt(1, 7)->SetText(L"testo \u00e8");
  // NaN comes back as a cell of type 5 rather than as a number.
  sheet->CellAt(1, 8)->SetNumber(std::nan(""));
  sheet->CellAt(1, 9)->SetFormat(bold);  // formatted, empty
  sheet->CellAt(1, 10)->SetNumber(5.5);
  sheet->CellAt(1, 10)->SetFormat(bold);
  // Rows 40..99 move the writer well past row 1 before the first save.
  for (int row = 40; row < 100; ++row) sheet->CellAt(row, 0)->SetNumber(row);
  ASSERT_TRUE(book.SaveAs((dir / "first.xls").wstring())) << book.LastError();

  // Changes made to row 1 after its block was encoded must appear in the second file next to the
  // cells kept from before.
  sheet->CellAt(1, 0)->SetText(L"changed");
  sheet->CellAt(1, 11)->SetNumber(0.25);
  sheet->CellAt(100, 0)->SetNumber(100);
  ASSERT_TRUE(book.SaveAs((dir / "again.xls").wstring())) << book.LastError();
  const VL::Test::XlsBook first = VL::Test::ReadXls(dir / "first.xls");
  const VL::Test::XlsBook again = VL::Test::ReadXls(dir / "again.xls");

  ASSERT_TRUE(first.read && again.read);
  ASSERT_NE(first.At(0, 1, 0), nullptr);
  // The first file still holds the value from before the change.
  EXPECT_EQ(first.At(0, 1, 0)->number, 3.0);
  ASSERT_NE(again.At(0, 1, 0), nullptr);
  EXPECT_EQ(again.At(0, 1, 0)->text, "changed");
  for (int c = 1; c < 6; ++c) {
    ASSERT_NE(again.At(0, 1, c), nullptr) << c;
    EXPECT_EQ(again.At(0, 1, c)->number, numbers[c]) << c;
  }
  ASSERT_NE(again.At(0, 1, 7), nullptr);
  EXPECT_EQ(again.At(0, 1, 7)->text, "testo \xc3\xa8");
  ASSERT_NE(again.At(0, 1, 8), nullptr);
  EXPECT_EQ(again.At(0, 1, 8)->type, 5);
  ASSERT_NE(again.At(0, 1, 9), nullptr);
  EXPECT_TRUE(again.XfOf(*again.At(0, 1, 9)).bold);
  ASSERT_NE(again.At(0, 1, 10), nullptr);
  EXPECT_EQ(again.At(0, 1, 10)->number, 5.5);
  EXPECT_TRUE(again.XfOf(*again.At(0, 1, 10)).bold);
  ASSERT_NE(again.At(0, 1, 11), nullptr);
  EXPECT_EQ(again.At(0, 1, 11)->number, 0.25);
  // Writing row 100 after the first save extends the sheet to 101 rows.
  EXPECT_EQ(again.sheets[0].rows, 101);
  ASSERT_NE(again.At(0, 99, 0), nullptr);
  EXPECT_EQ(again.At(0, 99, 0)->number, 99.0);
}

// The widest export: three time columns and 253 parameters, every value read back exactly.
TEST(Worksheet, WidestExportRowsReadBackExactly) {
  const VL::Test::TempDir dir;
  YX::Workbook book(1);
  YX::Worksheet* sheet = book.Sheet(0);
  constexpr int kRows = 300;
  // (… % 65536) / 10 − 100 gives tenths from -100.0 to 6453.5, the kind of values decoded readings
  // have.
  auto value = [](int row, int column) { return ((row * 7919 + column * 131) % 65536) / 10.0 - 100.0; };
  for (int row = 0; row < kRows; ++row) {
    // Column 1 is left empty in every row, and column 2 holds text, so numbers are broken into
    // separate runs.
    sheet->CellAt(row, 0)->SetNumber(1299225903.0 + row * 300);
    sheet->CellAt(row, 2)->SetText(L"r" + std::to_wstring(row));
    for (int column = 3; column < 256; ++column) sheet->CellAt(row, column)->SetNumber(value(row, column));
  }

  ASSERT_TRUE(book.SaveAs((dir / "wide.xls").wstring())) << book.LastError();
  const VL::Test::XlsBook read = VL::Test::ReadXls(dir / "wide.xls");

  ASSERT_TRUE(read.read);
  EXPECT_EQ(read.sheets[0].rows, kRows);
  EXPECT_EQ(read.sheets[0].columns, 256);
  int wrong = 0;
  for (int row = 0; row < kRows; ++row)
    for (int column = 3; column < 256; ++column) {
      const auto* cell = read.At(0, row, column);
      // Each cell must read back as type 2 with the very same value.
      if (cell == nullptr || cell->type != 2 || cell->number != value(row, column)) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
  ASSERT_NE(read.At(0, kRows - 1, 2), nullptr);
  EXPECT_EQ(read.At(0, kRows - 1, 2)->text, "r299");
}
