/*
 * Tests that Cell texts and numbers written through a Workbook come back unchanged after saving
 * and reading the file with XlsProbe. Non-finite numbers must become an error cell, and text
 * longer than Cell::MaxTextLength must be refused while the cell keeps its earlier text. Texts are
 * compared as UTF-8 via ToUtf8; numbers are compared by exact equality and by sign.
 */
#include "export/Cell.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "XlsProbe.hpp"
#include "base/Utf8.hpp"
#include "export/Workbook.hpp"

namespace VL = Velmara;
namespace YX = Velmara::YExcel;

namespace {

// Concatenates piece the given number of times; zero times gives an empty string. It builds the
// long texts near the length limits.
std::wstring Repeat(const std::wstring& piece, std::size_t times) {
  std::wstring out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace

TEST(Cell, TextsSurviveAsUnicode) {
  struct Case {
    const char* what;
    std::wstring text;
  };
  // The cases mix one-byte, multi-byte and beyond-the-basic-plane characters, an empty string,
  // control characters, and lengths up to exactly MaxTextLength.
  const std::vector<Case> cases = {
      {"plain", L"Temperature"},
      {"accented and degree sign", L"Cella è °C"},
      {"Greek", L"Θερμοκρασία αέρα"},
      {"Chinese", L"温度传感器"},
      {"beyond the basic plane", L"\U0001F321 sonda"},
      {"empty", L""},
      {"line break and tab", L"riga 1\nriga 2\tfine"},
      {"long, one byte per character", Repeat(L"Umidità relativa 0123456789 ", 700)},
      {"long, two bytes per character", Repeat(L"Влажность ", 1500)},
      {"longest allowed", Repeat(L"é", YX::Cell::MaxTextLength)},
  };
  const VL::Test::TempDir dir;
  YX::Workbook book(1);
  YX::Worksheet* sheet = book.Sheet(0);
  // Each case goes in its own row of column 1, so the row index leads back to the case when
  // reading.
  for (std::size_t i = 0; i < cases.size(); ++i)
    sheet->CellAt(static_cast<int>(i), 1)->SetText(cases[i].text);

  ASSERT_TRUE(book.SaveAs((dir / "texts.xls").wstring())) << book.LastError();
  const VL::Test::XlsBook read = VL::Test::ReadXls(dir / "texts.xls");

  ASSERT_TRUE(read.read);
  ASSERT_EQ(read.sheets.size(), 1u);
  EXPECT_EQ(read.sheets[0].name, "Sheet1");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const auto* cell = read.At(0, static_cast<int>(i), 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->type, 1);
    EXPECT_EQ(cell->text, VL::ToUtf8(cases[i].text));
  }
}

TEST(Cell, NumbersSurviveExactly) {
  // EXPECT_EQ cannot tell -0.0 from 0.0, so signbit is compared as well. max and denorm_min cover
  // the extremes of double, and pairs such as 536870911 and 536870912 sit on each side of the
  // compact form.
  const std::vector<double> values = {
      0.0,          1.0,
      -1.0,         42.0,
      536870911.0,  536870912.0,  // the largest compact integer, and one past it
      -536870912.0, -536870913.0,
      0.5,          0.1,
      -2.75,        1e300,
      -1e-300,      40606.378506944445,
      1299225903.0, std::numeric_limits<double>::max(),
      std::numeric_limits<double>::denorm_min(), -0.0,
      // Hundredths at the edges of the compact form, and halves of a hundredth.
      5368709.11,   -5368709.12,
      5368709.12,   -5368709.13,
      0.125,        -0.005,
  };
  const VL::Test::TempDir dir;
  YX::Workbook book(1);
  for (std::size_t i = 0; i < values.size(); ++i)
    book.Sheet(0)->CellAt(static_cast<int>(i), 0)->SetNumber(values[i]);

  ASSERT_TRUE(book.SaveAs((dir / "numbers.xls").wstring())) << book.LastError();
  const VL::Test::XlsBook read = VL::Test::ReadXls(dir / "numbers.xls");

  ASSERT_TRUE(read.read);
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(values[i]);
    const auto* cell = read.At(0, static_cast<int>(i), 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->type, 2);
    EXPECT_EQ(cell->number, values[i]);
    EXPECT_EQ(std::signbit(cell->number), std::signbit(values[i]));
  }
}

// NaN and both infinities must each come back as an error cell with code 0x24. The finite 7.0 in
// row 3 must still be stored as a plain number after them.
TEST(Cell, NumberThatIsNotFiniteShowsTheNumError) {
  const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  const VL::Test::TempDir dir;
  YX::Workbook book(1);
  for (int i = 0; i < 3; ++i) book.Sheet(0)->CellAt(i, 0)->SetNumber(values[i]);
  book.Sheet(0)->CellAt(3, 0)->SetNumber(7.0);

  ASSERT_TRUE(book.SaveAs((dir / "errors.xls").wstring())) << book.LastError();
  const VL::Test::XlsBook read = VL::Test::ReadXls(dir / "errors.xls");

  ASSERT_TRUE(read.read);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(values[i]);
    const auto* cell = read.At(0, i, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->type, 5);
    EXPECT_EQ(cell->errorCode, 0x24);  // #NUM!
  }
  ASSERT_NE(read.At(0, 3, 0), nullptr);
  EXPECT_EQ(read.At(0, 3, 0)->number, 7.0);
}

// Both oversized texts must throw std::length_error. The cell must still hold "kept" in memory and
// in the saved file, so a refused SetText leaves no partial change.
TEST(Cell, TextBeyondTheLimitIsRefusedAndTheOldTextKept) {
  const VL::Test::TempDir dir;
  YX::Workbook book(1);
  YX::Cell* cell = book.Sheet(0)->CellAt(0, 0);
  cell->SetText(L"kept");

  EXPECT_THROW(cell->SetText(std::wstring(YX::Cell::MaxTextLength + 1, L'a')), std::length_error);
  // Two units per character beyond the basic plane: half as many characters fit.
  EXPECT_THROW(cell->SetText(Repeat(L"\U0001F321", YX::Cell::MaxTextLength / 2 + 1)),
               std::length_error);

  EXPECT_EQ(cell->Text(), L"kept");
  ASSERT_TRUE(book.SaveAs((dir / "kept.xls").wstring())) << book.LastError();
  const VL::Test::XlsBook read = VL::Test::ReadXls(dir / "kept.xls");
  ASSERT_NE(read.At(0, 0, 0), nullptr);
  EXPECT_EQ(read.At(0, 0, 0)->text, "kept");
}
