/*
 * Tests WriteHistoryWorkbook, which takes texts, a callback that returns a HistoryData, a base
 * time, a date format and a path, and writes an .xls file. Each test reads that file back with
 * ReadXls and checks cells on the first sheet. The first sheet has a title row, a subtitle row and
 * a bold header row, then one row per sample: seconds in column A, a day number in column B, date
 * text in column C and one parameter per column after that. Other tests cover the sheet limits,
 * the local clock behind the day numbers, periods without readings, and failures that must leave
 * no file behind.
 */
#include "export/ExcelExport.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "HistoryFakes.hpp"
#include "LogCapture.hpp"
#include "TempDir.hpp"
#include "XlsProbe.hpp"
#include "base/Utf8.hpp"
#include "history/HistoryTime.hpp"

namespace fs = std::filesystem;
namespace VL = Velmara;

namespace {

// The title for row 0, the subtitle for row 1 and the header of column C, in that order, as the
// first test reads them back.
const VL::ExcelExportTexts kTexts{L"Titolo", L"Cella frigo dal ... al ...", L"Tempo"};
// Sample times in HistoryData are offsets added to this base, so an offset of 903 lands in column
// A as 1299225903.
constexpr long kFrom = 1299225000;  // 2011-03-04 08:50:00 UTC

// Only a cell of type 1 counts as text here, so an empty or numeric cell compares as "<no text>"
// and the failure message says so.
std::string Text(const VL::Test::XlsBook& book, int row, int column) {
  const auto* cell = book.At(0, row, column);
  return cell != nullptr && cell->type == 1 ? cell->text : "<no text>";
}

// Numeric cells are types 2 and 3, and anything else reads as -1.0, a value no test expects.
double Number(const VL::Test::XlsBook& book, int row, int column) {
  const auto* cell = book.At(0, row, column);
  return cell != nullptr && (cell->type == 2 || cell->type == 3) ? cell->number : -1.0;
}

// "seconds HH:MM:SS MM/DD/YY" directly followed by "Error in ExcelExport()" and a line break.
bool IsStampThenFailure(const std::string& text) {
  // The text must be the seconds, one blank, an 18-character stamp " 99:99:99 99/99/99" and then
  // exactly this line, with nothing before or after it.
  const std::string failure = "Error in ExcelExport()\n";
  // The first blank ends the seconds, so there must be at least one digit before it.
  const std::size_t blank = text.find(' ');
  if (blank == 0 || blank == std::string::npos || text.size() != blank + 18 + failure.size())
    return false;
  // A template of the same length in which every '9' stands for any digit. "12 10:00:00 01/02/03"
  // followed by the failure line fits it, but a letter in place of a digit does not.
  const std::string shape = std::string(blank, '9') + " 99:99:99 99/99/99" + failure;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (shape[i] == '9' ? !digit : text[i] != shape[i]) return false;
  }
  return true;
}

}  // namespace

// Two samples and two parameters give 3 head rows plus 2 data rows, and 3 time columns plus 2
// parameter columns.
TEST(ExcelExport, WritesTitleHeaderAndOneRowPerSample) {
  // Holds the process clock on Rome time for the test, which is why the date texts read one hour
  // ahead of UTC.
  const VL::Test::RomeClock clock;
  const VL::Test::TempDir dir;
  VL::HistoryData history;
  history.times_ = {903, 1000};  // the first is 2011-03-04 08:05:03 UTC
  history.labels_ = {L"Temperatura", L"Umidità"};
  history.values_ = {{-2.5, 3.0}, {85.5, 86.0}};
  const std::wstring path = (dir / "storia.xls").wstring();

  const VL::ExcelExportResult result = VL::WriteHistoryWorkbook(
      kTexts, [&] { return history; }, kFrom, L"%Y-%m-%d\n%H:%M:%S", path);
  const VL::Test::XlsBook book = VL::Test::ReadXls(path);

  ASSERT_TRUE(result.ok_) << result.reason_;
  ASSERT_EQ(book.sheets.size(), 1u);
  EXPECT_EQ(book.sheets[0].name, "Sheet1");
  EXPECT_EQ(book.sheets[0].rows, 5);
  EXPECT_EQ(book.sheets[0].columns, 5);
  EXPECT_EQ(Text(book, 0, 0), "Titolo");
  EXPECT_EQ(Text(book, 1, 0), "Cella frigo dal ... al ...");
  const std::vector<std::string> header = {"C time", "ISO", "Tempo", "Temperatura", "Umidità"};
  for (int c = 0; c < 5; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(Text(book, 2, c), header[static_cast<std::size_t>(c)]);
    // Every header cell, including the parameter labels, uses the bold Arial header format.
    const auto& xf = book.XfOf(*book.At(0, 2, c));
    EXPECT_EQ(xf.font, "Arial");
    EXPECT_EQ(xf.height, 200);
    EXPECT_EQ(xf.weight, 700);
    EXPECT_TRUE(xf.bold);
  }
  EXPECT_EQ(Number(book, 3, 0), 1299225903.0);
  // 1299225903 + 2209161600 (25569 days × 86400) + 3600 for Rome's winter offset = 3508391103, and
  // divided by 86400 that gives about 40606.3785 days.
  EXPECT_EQ(Number(book, 3, 1), 3508391103.0 / 86400.0);
  EXPECT_NEAR(Number(book, 3, 1), 40606.3785069, 1e-7);
  // Only the day-number column carries a date format. Its font weight stays normal.
  EXPECT_EQ(book.XfOf(*book.At(0, 3, 1)).numberFormat, "YYYY-MM-DD hh:mm:ss");
  EXPECT_EQ(book.XfOf(*book.At(0, 3, 1)).weight, 400);
  EXPECT_EQ(Text(book, 3, 2), "2011-03-04 09:05:03");
  EXPECT_EQ(Text(book, 4, 2), "2011-03-04 09:06:40");
  EXPECT_EQ(Number(book, 3, 3), -2.5);
  EXPECT_EQ(Number(book, 4, 4), 86.0);
  // The trace key row*10+column is unique because no column here is above 9.
  for (const auto& [row, column] : {std::pair{0, 0}, {1, 0}, {3, 0}, {3, 2}, {4, 4}}) {
    SCOPED_TRACE(row * 10 + column);
    EXPECT_EQ(book.XfOf(*book.At(0, row, column)).weight, 400);
    EXPECT_EQ(book.XfOf(*book.At(0, row, column)).numberFormat, "General");
  }
}

// Each case goes past one limit of the sheet. Columns stop at 256 (3 time columns + 253
// parameters) and rows stop at 65536 (3 head rows + 65533 samples).
TEST(ExcelExport, KeepsWithinTheSheetLimits) {
  struct Case {
    const char* name;
    std::size_t params;
    std::size_t samples;
    int rows;
    int columns;
  };
  const Case cases[] = {
      {"more parameters than columns", 300, 2, 5, 256},
      {"more samples than rows", 1, 65540, 65536, 4},
  };
  const VL::Test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VL::HistoryData history;
    for (std::size_t k = 0; k < c.params; ++k) history.labels_.push_back(L"P" + std::to_wstring(k));
    // Every value is 1.5, so the last written cell can be checked without knowing which sample it
    // came from.
    history.values_.assign(c.params, std::vector<double>(c.samples, 1.5));
    for (std::size_t j = 0; j < c.samples; ++j) history.times_.push_back(static_cast<long>(j));
    const std::wstring path = (dir / "limits.xls").wstring();

    const auto result = VL::WriteHistoryWorkbook(
        kTexts, [&] { return history; }, kFrom, L"%H", path);
    const VL::Test::XlsBook book = VL::Test::ReadXls(path);

    ASSERT_TRUE(result.ok_) << result.reason_;
    // paramsRead_ and samplesRead_ count what the callback gave, not what fit. The caller takes
    // the difference from the written counts.
    EXPECT_EQ(result.paramsRead_, c.params);  // what the caller reports as left out
    EXPECT_EQ(result.samplesRead_, c.samples);
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0].rows, c.rows);
    EXPECT_EQ(book.sheets[0].columns, c.columns);
    EXPECT_EQ(result.samplesWritten_, static_cast<std::size_t>(c.rows - 3));
    // With 256 columns the last label is "P252", the 253rd parameter. With 4 columns it is "P0".
    EXPECT_EQ(Text(book, 2, c.columns - 1), "P" + std::to_string(c.columns - 4));
    EXPECT_EQ(Number(book, c.rows - 1, c.columns - 1), 1.5);
    // Row r holds sample r-3, whose offset is r-3. The last row, 65535, therefore shows kFrom +
    // 65532.
    EXPECT_EQ(Number(book, c.rows - 1, 0), kFrom + c.rows - 4.0);
  }
}

// The day number is the local wall-clock time of the sample, as the date text beside it.
TEST(ExcelExport, DayNumbersFollowTheLocalClockOfTheDateText) {
  struct Case {
    const char* zone;
    long t;
    const char* text;  // the local time of t, which column B must show
  };
  const Case cases[] = {
      {"UTC0", 1299225903, "2011-03-04 08:05:03"},
      {VL::Test::kRomeZone, 1299225903, "2011-03-04 09:05:03"},
      // The last second of winter time in Rome and the first of summer time.
      {VL::Test::kRomeZone, 1301187599, "2011-03-27 01:59:59"},
      {VL::Test::kRomeZone, 1301187600, "2011-03-27 03:00:00"},
      {VL::Test::kRomeZone, 1309500000, "2011-07-01 08:00:00"},
      {VL::Test::kNewYorkZone, 1299225903, "2011-03-04 03:05:03"},
      {VL::Test::kNewYorkZone, 1309500000, "2011-07-01 02:00:00"},
  };
  const VL::Test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.text);
    // Sets the process clock to this zone while the workbook is written.
    const VL::Test::ZoneClock clock(c.zone);
    VL::HistoryData history;
    // The offset is chosen so that kFrom + offset lands exactly on c.t.
    history.times_ = {c.t - kFrom};
    history.labels_ = {L"T"};
    history.values_ = {{1.0}};
    const std::wstring path = (dir / "zone.xls").wstring();

    const auto result = VL::WriteHistoryWorkbook(kTexts, [&] { return history; }, kFrom, L"%Y-%m-%d %H:%M:%S", path);
    const VL::Test::XlsBook book = VL::Test::ReadXls(path);

    ASSERT_TRUE(result.ok_) << result.reason_;
    EXPECT_EQ(Text(book, 3, 2), c.text);
    // The serial day of the text: days from 1899-12-30 plus the fraction of the day.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    ASSERT_EQ(std::sscanf(c.text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &se), 6);
    // The expected value is built from the date text, not from t. A day number computed in UTC or
    // with the wrong offset therefore differs by whole hours over 86400.
    const double expected =
        25569.0 + static_cast<double>(VL::DaysFromCivil(y, mo, d)) + (h * 3600 + mi * 60 + se) / 86400.0;
    EXPECT_NEAR(Number(book, 3, 1), expected, 1e-9);
  }
}

// Many rows in one workbook: each row's day number still follows its own date text
// across the changes to and from summer time, in quarter-hour steps.
TEST(ExcelExport, DayNumbersOfManyRowsFollowTheirDateTextsAcrossClockChanges) {
  const VL::Test::ZoneClock clock(VL::Test::kRomeZone);
  VL::HistoryData history;
  history.labels_ = {L"T"};
  // A single parameter whose value list is filled in step with times_ in the loop below.
  history.values_ = {{}};
  // 20 quarter-hour samples from each start: the spring one passes the skipped hour 02:00 and the
  // autumn one passes the repeated hour.
  for (const long start : {1301180400L, 1319929200L})  // 2011-03-27 00:00 and 2011-10-30 01:00 local
    for (long t = start; t < start + 5 * 3600; t += 900) {
      history.times_.push_back(t - kFrom);
      history.values_[0].push_back(1.0);
    }
  const VL::Test::TempDir dir;
  const std::wstring path = (dir / "changes.xls").wstring();

  const auto result = VL::WriteHistoryWorkbook(kTexts, [&] { return history; }, kFrom, L"%Y-%m-%d %H:%M:%S", path);
  const VL::Test::XlsBook book = VL::Test::ReadXls(path);

  ASSERT_TRUE(result.ok_) << result.reason_;
  // Row 3 + j holds sample j. Each row is checked against its own text, so the repeated autumn
  // hour gives repeated day numbers.
  for (std::size_t j = 0; j < history.times_.size(); ++j) {
    const std::string text = Text(book, 3 + static_cast<int>(j), 2);
    SCOPED_TRACE(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    ASSERT_EQ(std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &se), 6);
    const double expected =
        25569.0 + static_cast<double>(VL::DaysFromCivil(y, mo, d)) + (h * 3600 + mi * 60 + se) / 86400.0;
    EXPECT_NEAR(Number(book, 3 + static_cast<int>(j), 1), expected, 1e-9);
  }
}

// Two kinds of empty period: a history with no times, and a history whose error_ says the log
// could not be read.
TEST(ExcelExport, APeriodWithoutReadingsWritesNoFileAndKeepsTheOldOne) {
  const VL::Test::TempDir dir;
  dir.Write("old.xls", "the user's earlier workbook");
  VL::HistoryData unreadable;
  unreadable.labels_ = {L"T"};
  unreadable.values_ = {{}};
  unreadable.error_ = "cannot open the master log /x: No such file or directory";

  const auto none = VL::WriteHistoryWorkbook(
      kTexts, [] { return VL::HistoryData{{}, {{}, {}}, {L"T", L"H"}, ""}; }, kFrom, L"%H",
      (dir / "none.xls").wstring());
  const auto kept = VL::WriteHistoryWorkbook(kTexts, [&] { return unreadable; }, kFrom, L"%H",
                                             (dir / "old.xls").wstring());

  EXPECT_FALSE(none.ok_);
  // noReadings_ is set and reason_ is empty, so the caller can tell an empty period apart from a
  // failure.
  EXPECT_TRUE(none.noReadings_);
  EXPECT_EQ(none.reason_, "");
  EXPECT_EQ(none.samplesWritten_, 0u);
  EXPECT_FALSE(fs::exists(dir / "none.xls"));
  EXPECT_TRUE(kept.noReadings_);
  // The read error is passed through as the reason, and the existing file at the target path is
  // left as it was.
  EXPECT_EQ(kept.reason_, unreadable.error_);
  EXPECT_EQ(VL::Test::ReadFile(dir / "old.xls"), "the user's earlier workbook");
}

TEST(ExcelExport, FailuresSayWhatHappenedAndLeaveNoFileBehind) {
  const VL::Test::TempDir dir;
  const VL::Test::LogCapture errors(VL::ErrorLog());
  VL::HistoryData one;
  one.times_ = {1};
  one.labels_ = {L"T"};
  one.values_ = {{2.0}};
  fs::create_directory(dir / "locked");
  // Leaves the folder readable but not writable by its owner.
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  // A process running as root can still write here, so the checks that depend on the lock run only
  // when access really denies writing.
  const bool locked = ::access((dir / "locked").c_str(), W_OK) != 0;  // root writes anyway

  const auto missing = VL::WriteHistoryWorkbook(
      kTexts, [&] { return one; }, kFrom, L"%H", (dir / "none" / "x.xls").wstring());
  const auto unwritable =
      VL::WriteHistoryWorkbook(kTexts, [&] { return one; }, kFrom, L"%H", (dir / "locked" / "x.xls").wstring());
  // Taken before the throwing call. The two path failures above must leave the error log empty.
  const std::string quietLog = errors.Text();
  const auto thrown = VL::WriteHistoryWorkbook(
      kTexts, []() -> VL::HistoryData { throw std::runtime_error("log vanished"); }, kFrom, L"%H",
      (dir / "half.xls").wstring());
  // Gives write access back, so the locked folder is an ordinary one again once the calls are
  // done.
  fs::permissions(dir / "locked", fs::perms::owner_all);

  EXPECT_FALSE(missing.ok_);
  EXPECT_NE(missing.reason_.find((dir / "none").string()), std::string::npos) << missing.reason_;
  // The missing parent folder is not created by the failed export.
  EXPECT_FALSE(fs::exists(dir / "none"));
  if (locked) {
    EXPECT_FALSE(unwritable.ok_);
    EXPECT_NE(unwritable.reason_.find((dir / "locked").string()), std::string::npos) << unwritable.reason_;
    EXPECT_TRUE(fs::is_empty(dir / "locked"));
  }
  EXPECT_EQ(quietLog, "");
  EXPECT_FALSE(thrown.ok_);
  EXPECT_EQ(thrown.reason_, "log vanished");
  EXPECT_TRUE(IsStampThenFailure(errors.Text())) << errors.Text();
  // The failure happened after the file was named, and still no partial workbook is left.
  EXPECT_FALSE(fs::exists(dir / "half.xls"));
}
