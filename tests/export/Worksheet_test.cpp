#include "export/Worksheet.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "TempDir.hpp"
#include "XlsProbe.hpp"
#include "export/Workbook.hpp"

namespace VL = Velmara;
namespace YX = Velmara::YExcel;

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

TEST(Worksheet, HoldsEveryRowUpToTheLastRowAndColumn) {
  const VL::Test::TempDir dir;
  YX::Workbook book(1);
  YX::Worksheet* sheet = book.Sheet(0);
  YX::Cell* early = sheet->CellAt(7, 3);
  early->SetText(L"early");
  for (int row = 0; row <= YX::Worksheet::MaxRow; ++row)
    sheet->CellAt(row, 0)->SetNumber(row * 0.5);
  sheet->CellAt(YX::Worksheet::MaxRow, YX::Worksheet::MaxColumn)->SetText(L"last");

  EXPECT_EQ(sheet->CellAt(7, 3), early);  // cells stay where they were made
  ASSERT_TRUE(book.SaveAs((dir / "rows.xls").wstring())) << book.LastError();
  const VL::Test::XlsBook read = VL::Test::ReadXls(dir / "rows.xls");

  ASSERT_TRUE(read.read);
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
