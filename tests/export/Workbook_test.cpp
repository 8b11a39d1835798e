/*
 * Checks the workbook writer through files it saves and reads back with ReadXls. The tests cover
 * sheet count and names, texts shared across records, saves that replace a file or fail without
 * leaving anything behind, a second save of the same book, Close, and, when ssconvert is
 * installed, a file read by Gnumeric. Cells are reached through Sheet(i)->CellAt(row, column), and
 * formats come from a FormatManager bound to the book.
 */
#include "export/Workbook.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.hpp"
#include "XlsProbe.hpp"
#include "base/Utf8.hpp"
#include "export/CellFormat.hpp"
#include "export/FormatManager.hpp"

namespace fs = std::filesystem;
namespace VL = Velmara;
namespace YX = Velmara::YExcel;

namespace {

// Lists every entry under folder by its path relative to it. Comparing listings before and after a
// save catches any stray temporary or backup file.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.insert(fs::relative(entry.path(), folder).string());
  return names;
}

}  // namespace

// Sheets are named Sheet1, Sheet2, … in order. An untouched sheet reads back with 0 rows, and an
// index outside 0..count-1 gives nullptr.
TEST(Workbook, NamesSheetsInOrderAndPlacesEachOne) {
  const VL::Test::TempDir dir;
  YX::Workbook book(3);
  book.Sheet(0)->CellAt(0, 0)->SetText(L"primo");
  book.Sheet(1)->CellAt(10, 4)->SetText(L"secondo");
  book.Sheet(1)->CellAt(11, 4)->SetNumber(2.5);

  ASSERT_TRUE(book.SaveAs((dir / "sheets.xls").wstring())) << book.LastError();
  const VL::Test::XlsBook read = VL::Test::ReadXls(dir / "sheets.xls");

  ASSERT_EQ(read.sheets.size(), 3u);
  EXPECT_EQ(read.sheets[0].name, "Sheet1");
  EXPECT_EQ(read.sheets[1].name, "Sheet2");
  EXPECT_EQ(read.sheets[2].name, "Sheet3");
  ASSERT_NE(read.At(0, 0, 0), nullptr);
  EXPECT_EQ(read.At(0, 0, 0)->text, "primo");
  ASSERT_NE(read.At(1, 10, 4), nullptr);
  EXPECT_EQ(read.At(1, 10, 4)->text, "secondo");
  ASSERT_NE(read.At(1, 11, 4), nullptr);
  EXPECT_EQ(read.At(1, 11, 4)->number, 2.5);
  EXPECT_EQ(read.sheets[2].rows, 0);
  EXPECT_EQ(book.Sheet(3), nullptr);
  EXPECT_EQ(book.Sheet(-1), nullptr);
}

TEST(Workbook, SheetCountOutsideTheFileLimitsIsRefused) {
  // Zero, negative counts and anything above MaxSheets make the constructor throw rather than
  // produce an empty book.
  for (const int count : {0, -1, YX::Workbook::MaxSheets + 1}) {
    SCOPED_TRACE(count);
    EXPECT_THROW(YX::Workbook{count}, std::invalid_argument);
  }
}

TEST(Workbook, SharedTextsSpanSeveralRecords) {
  // Thousands of texts of every length up to 97 characters, in one- and two-byte forms and
  // used more than once, so that record boundaries fall inside texts of both kinds.
  std::vector<std::wstring> texts;
  // Every third text uses Greek letters, so it needs two bytes per character. The others use Latin
  // letters. Lengths run up to "2999:" plus 91 letters.
  for (int i = 0; i < 3000; ++i) {
    std::wstring text = std::to_wstring(i) + L":";
    const wchar_t letter = (i % 3 == 0) ? static_cast<wchar_t>(L'Α' + i % 20)
                                        : static_cast<wchar_t>(L'a' + i % 26);
    text.append(static_cast<std::size_t>(i % 92), letter);
    texts.push_back(text);
  }
  const VL::Test::TempDir dir;
  YX::Workbook book(1);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    book.Sheet(0)->CellAt(static_cast<int>(i), 0)->SetText(texts[i]);
    // Column 1 holds the texts in reverse order, so each text is used twice and its second use
    // refers back to the first.
    book.Sheet(0)->CellAt(static_cast<int>(i), 1)->SetText(texts[texts.size() - 1 - i]);
  }

  ASSERT_TRUE(book.SaveAs((dir / "strings.xls").wstring())) << book.LastError();
  const VL::Test::XlsBook read = VL::Test::ReadXls(dir / "strings.xls");

  ASSERT_TRUE(read.read);
  // Mismatches are counted rather than asserted one by one, to keep a failure to a single line.
  int wrong = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto* a = read.At(0, static_cast<int>(i), 0);
    const auto* b = read.At(0, static_cast<int>(i), 1);
    if (!a || a->text != VL::ToUtf8(texts[i])) ++wrong;
    if (!b || b->text != VL::ToUtf8(texts[texts.size() - 1 - i])) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(Workbook, SaveReplacesAnExistingFileAndLeavesNoOtherFile) {
  const VL::Test::TempDir dir;
  // A non-ASCII folder name checks that the UTF-8 path survives FromUtf8 and the save.
  const fs::path folder = dir / "Misure °C";
  fs::create_directories(folder);
  const fs::path file = folder / "007_K631B5.xls";
  dir.Write("Misure °C/007_K631B5.xls", "an older file that is not a workbook");
  YX::Workbook book(1);
  book.Sheet(0)->CellAt(0, 0)->SetText(L"nuovo");

  ASSERT_TRUE(book.SaveAs(VL::FromUtf8(file.string()))) << book.LastError();

  // The older file is replaced in place, and no temporary or backup file stays beside it.
  EXPECT_EQ(Listing(folder), std::set<std::string>{"007_K631B5.xls"});
  const VL::Test::XlsBook read = VL::Test::ReadXls(file);
  ASSERT_NE(read.At(0, 0, 0), nullptr);
  EXPECT_EQ(read.At(0, 0, 0)->text, "nuovo");
  EXPECT_TRUE(book.LastError().empty());
}

TEST(Workbook, FailedSaveKeepsWhatWasThereAndLeavesNothingBehind) {
  struct Case {
    const char* what;
    std::string target;  // below the test folder
  };
  // Each target fails for a different reason, and none of them may change the tree listed in
  // before.
  const Case cases[] = {
      {"missing folder", "missing/book.xls"},
      {"a folder in the way", "taken.xls"},
      {"a file where a folder should be", "note.txt/book.xls"},
      {"no file name", "sub/"},
  };
  const VL::Test::TempDir dir;
  dir.Write("taken.xls/inside.txt", "kept");
  dir.Write("note.txt", "kept too");
  fs::create_directories(dir / "sub");
  const std::set<std::string> before = Listing(dir.Path());
  YX::Workbook book(1);
  book.Sheet(0)->CellAt(0, 0)->SetText(L"not saved");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(book.SaveAs((dir.Path() / c.target).wstring()));
    EXPECT_FALSE(book.LastError().empty());
  }

  EXPECT_EQ(Listing(dir.Path()), before);
  EXPECT_EQ(VL::Test::ReadFile(dir / "taken.xls/inside.txt"), "kept");
  EXPECT_EQ(VL::Test::ReadFile(dir / "note.txt"), "kept too");
}

TEST(Workbook, SecondSaveHoldsTheLaterContent) {
  // The export saves once as a write test, then again with everything.
  const VL::Test::TempDir dir;
  const std::wstring path = (dir / "export.xls").wstring();
  YX::Workbook book(1);
  YX::Worksheet* sheet = book.Sheet(0);
  sheet->CellAt(0, 0)->SetText(L"Norvane Monitor - 2011-03-04 09:05:03");
  sheet->CellAt(2, 0)->SetText(L"Excel write test");
  ASSERT_TRUE(book.SaveAs(path)) << book.LastError();
  // The format manager and the bold format are created after the first save, so the second save
  // must write formats the first one did not have.
  YX::FormatManager formats(book);
  YX::Font bold;
  bold.SetWeight(700);
  YX::CellFormat header(formats);
  header.SetFont(bold);

  sheet->CellAt(2, 0)->SetText(L"C time");
  sheet->CellAt(2, 0)->SetFormat(header);
  sheet->CellAt(3, 0)->SetNumber(1299225903.0);
  ASSERT_TRUE(book.SaveAs(path)) << book.LastError();

  const VL::Test::XlsBook read = VL::Test::ReadXls(dir / "export.xls");
  ASSERT_NE(read.At(0, 2, 0), nullptr);
  EXPECT_EQ(read.At(0, 2, 0)->text, "C time");
  EXPECT_TRUE(read.XfOf(*read.At(0, 2, 0)).bold);
  ASSERT_NE(read.At(0, 3, 0), nullptr);
  EXPECT_EQ(read.At(0, 3, 0)->number, 1299225903.0);
  ASSERT_NE(read.At(0, 0, 0), nullptr);
  EXPECT_EQ(read.At(0, 0, 0)->text, "Norvane Monitor - 2011-03-04 09:05:03");
}

TEST(Workbook, CloseReleasesSheetsAndRefusesToSave) {
  const VL::Test::TempDir dir;
  YX::Workbook book(2);
  book.Sheet(0)->CellAt(0, 0)->SetNumber(1.0);

  // After Close the book has no sheets, Sheet returns nullptr and SaveAs fails with a message
  // without creating a file.
  book.Close();

  EXPECT_EQ(book.SheetCount(), 0);
  EXPECT_EQ(book.Sheet(0), nullptr);
  EXPECT_FALSE(book.SaveAs((dir / "closed.xls").wstring()));
  EXPECT_FALSE(book.LastError().empty());
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(Workbook, GnumericReadsItWhenInstalled) {
  // Skipped rather than failed when ssconvert is not on the PATH.
  if (std::system("command -v ssconvert >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "ssconvert is not installed";
  const VL::Test::TempDir dir;
  YX::Workbook book(1);
  YX::FormatManager formats(book);
  YX::CellFormat date(formats);
  date.SetNumberFormat("YYYY-MM-DD hh:mm:ss");
  book.Sheet(0)->CellAt(0, 0)->SetText(L"Cella è °C");
  book.Sheet(0)->CellAt(0, 1)->SetNumber(-2.75);
  // The same day number as the export's: seconds + 2209165200, divided by 86400, shown with the
  // date format as 2011-03-04 09:05:03.
  book.Sheet(0)->CellAt(0, 2)->SetNumber((1299225903.0 + 2209165200.0) / 86400.0);
  book.Sheet(0)->CellAt(0, 2)->SetFormat(date);
  ASSERT_TRUE(book.SaveAs((dir / "g.xls").wstring())) << book.LastError();

  const std::string command = "ssconvert '" + (dir / "g.xls").string() + "' '" +
                              (dir / "g.csv").string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);

  // ssconvert quotes the text cells, writes the number as it is and writes the date through its
  // number format.
  EXPECT_EQ(VL::Test::ReadFile(dir / "g.csv"), "\"Cella è °C\",-2.75,\"2011-03-04 09:05:03\"\n");
}
