#include "export/ExcelExport.hpp"

#include <algorithm>
#include <ctime>
#include <exception>
#include <stdexcept>

#include "base/LockedLog.hpp"
#include "base/Utf8.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/DictTokens.hpp"
#include "history/HistoryReader.hpp"
#include "network/Node.hpp"
#include "base/TimeStamp.hpp"
#include "export/CellFormat.hpp"
#include "export/FormatManager.hpp"
#include "history/HistoryTime.hpp"
#include "export/Workbook.hpp"

namespace Velmara {

namespace {

namespace YX = YExcel;

constexpr const char* kDateNumberFormat = "YYYY-MM-DD hh:mm:ss";
constexpr int kHeaderRow = 2;
constexpr int kFirstDataRow = 3;
constexpr int kFirstParamColumn = 3;

// ExcelDayNumber for many times in a row: a local offset changes only at the start of a
// local hour, so it is looked up once per hour (as the date texts are).
class DayNumbers {
 public:
  double Of(long t) {
    if (!haveHour_ || t < hourStart_ || t - hourStart_ >= 3600) {
      const std::time_t when = t;
      std::tm local{};
      if (::localtime_r(&when, &local) == nullptr) throw std::range_error("a sample time without a local time");
      offset_ = local.tm_gmtoff;
      hourStart_ = t - (local.tm_min * 60 + local.tm_sec);
      haveHour_ = local.tm_sec < 60;  // a leap second's hour is not reused
    }
    return kEpochDay + (static_cast<double>(t) + static_cast<double>(offset_)) / 86400.0;
  }

  // Days from 1899-12-30, the spreadsheet's day 0, to 1970-01-01.
  static constexpr double kEpochDay = 25569.0;

 private:
  long hourStart_ = 0;
  long offset_ = 0;
  bool haveHour_ = false;
};

YX::Cell& At(YX::Worksheet& sheet, std::size_t row, std::size_t column) {
  // Rows and columns stay inside the sheet by the limits above.
  return *sheet.CellAt(static_cast<int>(row), static_cast<int>(column));
}

ExcelExportResult Write(const ExcelExportTexts& texts,
                        const std::function<HistoryData()>& readHistory, long from,
                        const std::wstring& dateFormat, const std::wstring& path) {
  // The history first: a period without readings leaves no file, and a file the user had
  // chosen to replace stays as it was.
  const HistoryData history = readHistory();
  if (history.times_.empty()) {
    ExcelExportResult none;
    none.noReadings_ = true;
    none.reason_ = history.error_;
    none.paramsRead_ = history.labels_.size();
    return none;
  }

  YX::Workbook book(1);
  YX::Worksheet& sheet = *book.Sheet(0);
  At(sheet, 0, 0).SetText(texts.title_);
  At(sheet, 1, 0).SetText(texts.period_);
  At(sheet, 2, 0).SetText(kExcelWriteTestText);
  if (!book.SaveAs(path)) return {false, "the workbook cannot be written: " + book.LastError()};

  const YX::FormatManager formats(book);
  YX::Font bold;
  bold.SetWeight(700);
  YX::CellFormat header(formats);
  header.SetFont(bold);
  const std::wstring fixedHeads[] = {L"C time", L"ISO", texts.timeHeader_};
  for (std::size_t c = 0; c < 3; ++c) {
    At(sheet, kHeaderRow, c).SetText(fixedHeads[c]);
    At(sheet, kHeaderRow, c).SetFormat(header);
  }

  const std::size_t params = std::min(kExcelMaxParams, history.labels_.size());
  for (std::size_t i = 0; i < params; ++i) {
    At(sheet, kHeaderRow, kFirstParamColumn + i).SetText(history.labels_[i]);
    At(sheet, kHeaderRow, kFirstParamColumn + i).SetFormat(header);
  }

  YX::CellFormat date(formats);
  date.SetNumberFormat(kDateNumberFormat);
  const std::size_t samples = std::min(kExcelMaxSamples, history.times_.size());
  const std::size_t series = std::min(kExcelMaxParams, history.values_.size());
  HistoryDateFormat dates(dateFormat);
  DayNumbers days;
  for (std::size_t j = 0; j < samples; ++j) {
    const std::size_t row = kFirstDataRow + j;
    long t = 0;
    if (__builtin_add_overflow(from, history.times_[j], &t))
      throw std::range_error("a sample time beyond the calendar");
    At(sheet, row, 0).SetNumber(static_cast<double>(t));
    At(sheet, row, 1).SetNumber(days.Of(t));
    At(sheet, row, 1).SetFormat(date);
    At(sheet, row, 2).SetText(FromUtf8(dates.Text(t)));
    for (std::size_t k = 0; k < series; ++k)
      At(sheet, row, kFirstParamColumn + k).SetNumber(history.values_[k].at(j));
  }

  const bool saved = book.SaveAs(path);
  ExcelExportResult result;
  result.ok_ = saved;
  if (!saved) result.reason_ = "the workbook cannot be written: " + book.LastError();
  result.paramsRead_ = history.labels_.size();
  result.samplesRead_ = history.times_.size();
  result.samplesWritten_ = saved ? samples : 0;
  book.Close();
  return result;
}

template <class Body>
ExcelExportResult Guarded(Body&& body) {
  std::string why;
  try {
    return body();
  } catch (const std::exception& e) {
    why = e.what();
  } catch (...) {
    why = "unknown failure";
  }
  // An entry of its own: a line break ends it, as every caught-exception entry.
  ErrorLog() << TimeStampText() << L"Error in ExcelExport()" << L"\n";
  return {false, why};
}

}  // namespace

std::wstring ExcelTitleText(const std::wstring& appName, std::time_t now) {
  return appName + L" - " + kVersionText + L" - " + HistoryStampText(now);
}

double ExcelDayNumber(long t) { return DayNumbers().Of(t); }

ExcelExportResult WriteHistoryWorkbook(const ExcelExportTexts& texts,
                                       const std::function<HistoryData()>& readHistory, long from,
                                       const std::wstring& dateFormat, const std::wstring& path) {
  return Guarded([&] { return Write(texts, readHistory, from, dateFormat, path); });
}

ExcelExportResult WriteHistoryWorkbook(const std::function<ExcelExportInput()>& gather, long from,
                                       const std::wstring& path) {
  return Guarded([&] {
    const ExcelExportInput input = gather();
    return Write(input.texts_, input.readHistory_, from, input.dateFormat_, path);
  });
}

ExcelExportResult ExcelExport(int address, const std::function<const Node*()>& findNode,
                              const std::wstring& dateFormat, const std::filesystem::path& docFolder,
                              long from, long to, const std::wstring& path) {
  return WriteHistoryWorkbook(
      [&] {
        const Node* node = findNode();
        if (node == nullptr) throw std::invalid_argument("no instrument at address " + std::to_string(address));
        ExcelExportInput input;
        input.dateFormat_ = dateFormat;
        input.texts_.title_ = ExcelTitleText(Translate(CTW_Application_Name), NowSeconds());
        input.texts_.period_ = HistoryPeriodText(node->Opt().nm_, Translate(CTW_Gr_from), Translate(CTW_Gr_to),
                                                 from, to, input.dateFormat_);
        input.texts_.timeHeader_ = Translate(CTW_Gr_Time);
        input.readHistory_ = [node, &docFolder, address, from, to] {
          return ReadHistory(*node, address, from, to, docFolder, true);
        };
        return input;
      },
      from, path);
}

}  // namespace Velmara
