#include "export/ExcelExport.hpp"

#include <gtest/gtest.h>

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

const VL::ExcelExportTexts kTexts{L"Titolo", L"Cella frigo dal ... al ...", L"Tempo"};
constexpr long kFrom = 1299225000;  // 2011-03-04 08:50:00 UTC

std::string Text(const VL::Test::XlsBook& book, int row, int column) {
  const auto* cell = book.At(0, row, column);
  return cell != nullptr && cell->type == 1 ? cell->text : "<no text>";
}

double Number(const VL::Test::XlsBook& book, int row, int column) {
  const auto* cell = book.At(0, row, column);
  return cell != nullptr && (cell->type == 2 || cell->type == 3) ? cell->number : -1.0;
}

// "seconds HH:MM:SS MM/DD/YY" directly followed by "Error in ExcelExport()" and a line break.
bool IsStampThenFailure(const std::string& text) {
  const std::string failure = "Error in ExcelExport()\n";
  const std::size_t blank = text.find(' ');
  if (blank == 0 || blank == std::string::npos || text.size() != blank + 18 + failure.size())
    return false;
  const std::string shape = std::string(blank, '9') + " 99:99:99 99/99/99" + failure;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (shape[i] == '9' ? !digit : text[i] != shape[i]) return false;
  }
  return true;
}

}  // namespace

TEST(ExcelExport, WritesTitleHeaderAndOneRowPerSample) {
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
    const auto& xf = book.XfOf(*book.At(0, 2, c));
    EXPECT_EQ(xf.font, "Arial");
    EXPECT_EQ(xf.height, 200);
    EXPECT_EQ(xf.weight, 700);
    EXPECT_TRUE(xf.bold);
  }
  EXPECT_EQ(Number(book, 3, 0), 1299225903.0);
  EXPECT_EQ(Number(book, 3, 1), 3508391103.0 / 86400.0);
  EXPECT_NEAR(Number(book, 3, 1), 40606.3785069, 1e-7);
  EXPECT_EQ(book.XfOf(*book.At(0, 3, 1)).numberFormat, "YYYY-MM-DD hh:mm:ss");
  EXPECT_EQ(book.XfOf(*book.At(0, 3, 1)).weight, 400);
  EXPECT_EQ(Text(book, 3, 2), "2011-03-04 09:05:03");
  EXPECT_EQ(Text(book, 4, 2), "2011-03-04 09:06:40");
  EXPECT_EQ(Number(book, 3, 3), -2.5);
  EXPECT_EQ(Number(book, 4, 4), 86.0);
  for (const auto& [row, column] : {std::pair{0, 0}, {1, 0}, {3, 0}, {3, 2}, {4, 4}}) {
    SCOPED_TRACE(row * 10 + column);
    EXPECT_EQ(book.XfOf(*book.At(0, row, column)).weight, 400);
    EXPECT_EQ(book.XfOf(*book.At(0, row, column)).numberFormat, "General");
  }
}

TEST(ExcelExport, KeepsWithinTheSheetLimitsAndWritesEmptyPeriods) {
  struct Case {
    const char* name;
    std::size_t params;
    std::size_t samples;
    int rows;
    int columns;
  };
  const Case cases[] = {
      {"no samples: title, period and header", 2, 0, 3, 5},
      {"more parameters than columns", 300, 2, 5, 256},
      {"more samples than rows", 1, 65540, 65536, 4},
  };
  const VL::Test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VL::HistoryData history;
    for (std::size_t k = 0; k < c.params; ++k) history.labels_.push_back(L"P" + std::to_wstring(k));
    history.values_.assign(c.params, std::vector<double>(c.samples, 1.5));
    for (std::size_t j = 0; j < c.samples; ++j) history.times_.push_back(static_cast<long>(j));
    const std::wstring path = (dir / "limits.xls").wstring();

    const auto result = VL::WriteHistoryWorkbook(
        kTexts, [&] { return history; }, kFrom, L"%H", path);
    const VL::Test::XlsBook book = VL::Test::ReadXls(path);

    ASSERT_TRUE(result.ok_) << result.reason_;
    EXPECT_EQ(result.paramsRead_, c.params);  // what the caller reports as left out
    EXPECT_EQ(result.samplesRead_, c.samples);
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0].rows, c.rows);
    EXPECT_EQ(book.sheets[0].columns, c.columns);
    EXPECT_EQ(Text(book, 2, c.columns - 1), "P" + std::to_string(c.columns - 4));
    if (c.samples > 0) {
      EXPECT_EQ(Number(book, c.rows - 1, c.columns - 1), 1.5);
      EXPECT_EQ(Number(book, c.rows - 1, 0), kFrom + c.rows - 4.0);
    }
  }
}

TEST(ExcelExport, FailuresSayWhatHappenedAndKeepTheLastSave) {
  const VL::Test::TempDir dir;
  const VL::Test::LogCapture errors(VL::ErrorLog());

  const auto unwritable = VL::WriteHistoryWorkbook(
      kTexts, [] { return VL::HistoryData{}; }, kFrom, L"%H", (dir / "none" / "x.xls").wstring());
  const std::string quietLog = errors.Text();
  const auto thrown = VL::WriteHistoryWorkbook(
      kTexts, []() -> VL::HistoryData { throw std::runtime_error("log vanished"); }, kFrom, L"%H",
      (dir / "half.xls").wstring());
  const VL::Test::XlsBook half = VL::Test::ReadXls(dir / "half.xls");

  EXPECT_FALSE(unwritable.ok_);
  EXPECT_FALSE(unwritable.reason_.empty());
  EXPECT_FALSE(fs::exists(dir / "none"));
  EXPECT_EQ(quietLog, "");
  EXPECT_FALSE(thrown.ok_);
  EXPECT_EQ(thrown.reason_, "log vanished");
  EXPECT_TRUE(IsStampThenFailure(errors.Text())) << errors.Text();
  EXPECT_EQ(half.sheets.at(0).rows, 3);
  EXPECT_EQ(Text(half, 0, 0), "Titolo");
  EXPECT_EQ(VL::FromUtf8(Text(half, 2, 0)), VL::kExcelWriteTestText);
}
