/*
 * Tests that cell formats built through a FormatManager reach a saved workbook and read back
 * intact with the XlsProbe reader, and that out-of-range font and number-format values, or too
 * many distinct formats, raise exceptions. Each test builds a one-sheet Workbook, creates
 * CellFormat objects against the book's FormatManager, attaches them to cells, saves into a
 * temporary folder and inspects the parsed file by sheet, row and column.
 */
#include "export/CellFormat.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "XlsProbe.hpp"
#include "export/FormatManager.hpp"
#include "export/Workbook.hpp"

namespace VL = Velmara;
namespace YX = Velmara::YExcel;

// Checks three things: equal formats made separately resolve to one format index (xf), a cell with
// a format but no value is still written, and unformatted cells keep the default font, height 200
// and weight 400.
TEST(CellFormat, HeaderAndDateFormatsReachTheFile) {
  const VL::Test::TempDir dir;
  YX::Workbook book(1);
  YX::Worksheet* sheet = book.Sheet(0);
  YX::FormatManager formats(book);
  YX::Font bold;
  bold.SetWeight(700);
  YX::CellFormat header(formats);
  header.SetFont(bold);
  YX::CellFormat sameHeader(formats);  // made apart, equal: shares the record
  sameHeader.SetFont(bold);
  YX::CellFormat date(formats);
  date.SetNumberFormat("YYYY-MM-DD hh:mm:ss");
  YX::Font italic;
  italic.SetName(L"Courier New");
  italic.SetHeight(240);
  italic.SetItalic(true);
  YX::CellFormat note(formats);
  note.SetFont(italic);

  sheet->CellAt(2, 0)->SetText(L"C time");
  sheet->CellAt(2, 0)->SetFormat(header);
  sheet->CellAt(2, 1)->SetText(L"ISO");
  sheet->CellAt(2, 1)->SetFormat(sameHeader);
  // Although it has no value, this cell is expected to appear in the file, carrying the header's
  // format index.
  sheet->CellAt(2, 2)->SetFormat(header);  // formatted, still empty
  sheet->CellAt(3, 0)->SetNumber(1299225903.0);
  // The seconds are shifted and divided by 86400 to give days: (1299225903 + 2209165200) / 86400 ≈
  // 40606.3785. The date format displays that value, while the cell beside it keeps the raw
  // seconds.
  sheet->CellAt(3, 1)->SetNumber((1299225903.0 + 2209165200.0) / 86400.0);
  sheet->CellAt(3, 1)->SetFormat(date);
  sheet->CellAt(4, 0)->SetText(L"nota");
  sheet->CellAt(4, 0)->SetFormat(note);
  ASSERT_TRUE(book.SaveAs((dir / "formats.xls").wstring())) << book.LastError();

  const VL::Test::XlsBook read = VL::Test::ReadXls(dir / "formats.xls");

  ASSERT_TRUE(read.read);
  EXPECT_EQ(read.dateMode, 0);
  const auto* headerCell = read.At(0, 2, 0);
  const auto* headerTwin = read.At(0, 2, 1);
  const auto* headerBlank = read.At(0, 2, 2);
  const auto* plain = read.At(0, 3, 0);
  const auto* dateCell = read.At(0, 3, 1);
  const auto* noteCell = read.At(0, 4, 0);
  ASSERT_TRUE(headerCell && headerTwin && headerBlank && plain && dateCell && noteCell);

  // The header format sets only the weight, so its name and height come from the defaults, and the
  // reader is expected to report bold alongside weight 700.
  const auto& h = read.XfOf(*headerCell);
  EXPECT_EQ(h.font, "Arial");
  EXPECT_EQ(h.height, 200);
  EXPECT_EQ(h.weight, 700);
  EXPECT_TRUE(h.bold);
  EXPECT_FALSE(h.italic);
  EXPECT_EQ(h.numberFormat, "General");
  EXPECT_EQ(headerTwin->xf, headerCell->xf);
  EXPECT_EQ(headerBlank->type, 6);
  EXPECT_EQ(headerBlank->xf, headerCell->xf);

  const auto& d = read.XfOf(*dateCell);
  EXPECT_EQ(dateCell->type, 3);
  EXPECT_EQ(dateCell->number, (1299225903.0 + 2209165200.0) / 86400.0);
  EXPECT_EQ(d.numberFormat, "YYYY-MM-DD hh:mm:ss");
  EXPECT_EQ(d.font, "Arial");
  EXPECT_EQ(d.weight, 400);

  const auto& p = read.XfOf(*plain);
  EXPECT_EQ(plain->type, 2);
  EXPECT_EQ(p.font, "Arial");
  EXPECT_EQ(p.height, 200);
  EXPECT_EQ(p.weight, 400);
  EXPECT_FALSE(p.bold);
  EXPECT_EQ(p.numberFormat, "General");

  const auto& n = read.XfOf(*noteCell);
  EXPECT_EQ(n.font, "Courier New");
  EXPECT_EQ(n.height, 240);
  EXPECT_TRUE(n.italic);
  EXPECT_FALSE(n.bold);
}

// Each action is wrapped in a lambda so the throw happens inside EXPECT_THROW, and SCOPED_TRACE
// names the failing case. Expecting std::logic_error also accepts derived types such as
// std::length_error and std::invalid_argument.
TEST(CellFormat, ValuesBeyondTheFileLimitsAreRefused) {
  YX::Workbook book(1);
  YX::FormatManager formats(book);
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const std::vector<Case> cases = {
      {"empty font name", [] { YX::Font().SetName(L""); }},
      {"font name of 32 characters", [] { YX::Font().SetName(std::wstring(32, L'n')); }},
      {"height 0", [] { YX::Font().SetHeight(0); }},
      {"height 8181", [] { YX::Font().SetHeight(8181); }},
      {"weight 99", [] { YX::Font().SetWeight(99); }},
      {"weight 1001", [] { YX::Font().SetWeight(1001); }},
      {"number format of 256 characters",
       [&] { YX::CellFormat(formats).SetNumberFormat(std::string(256, '0')); }},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(c.act(), std::logic_error);
  }
}

// Every format in the loop is distinct: the count of zeros cycles from 1 to 200 and the quoted
// suffix holds i. Cells fill 200 per row, so i = 450 lands on row 3, column 50. The loop stops at
// the first std::length_error.
TEST(CellFormat, TooManyFormatsAreRefusedAndTheCellKeepsItsFormat) {
  const VL::Test::TempDir dir;
  YX::Workbook book(1);
  YX::FormatManager formats(book);
  YX::Cell* cell = book.Sheet(0)->CellAt(0, 0);
  cell->SetNumber(0.25);
  YX::CellFormat kept(formats);
  kept.SetNumberFormat("0.00%");
  cell->SetFormat(kept);

  int accepted = 0;
  bool refused = false;
  for (int i = 0; i < 5000 && !refused; ++i) {
    YX::CellFormat f(formats);
    f.SetNumberFormat("0." + std::string(static_cast<std::size_t>(i % 200 + 1), '0') + " \"" +
                      std::to_string(i) + "\"");
    try {
      book.Sheet(0)->CellAt(1 + i / 200, i % 200)->SetNumber(i);
      book.Sheet(0)->CellAt(1 + i / 200, i % 200)->SetFormat(f);
      ++accepted;
    } catch (const std::length_error&) {
      refused = true;
      // The refused format must fail again on a cell that already has a format, instead of being
      // accepted because it was tried once.
      EXPECT_THROW(cell->SetFormat(f), std::length_error);
    }
  }

  EXPECT_TRUE(refused);
  // More than 3900 distinct formats must fit before the limit is reached.
  EXPECT_GT(accepted, 3900);
  ASSERT_TRUE(book.SaveAs((dir / "many.xls").wstring())) << book.LastError();
  const VL::Test::XlsBook read = VL::Test::ReadXls(dir / "many.xls");
  ASSERT_NE(read.At(0, 0, 0), nullptr);
  // After saving, the first cell still shows "0.00%", so the refused SetFormat left its format
  // unchanged.
  EXPECT_EQ(read.XfOf(*read.At(0, 0, 0)).numberFormat, "0.00%");
}
