#include "export/ExcelExport.hpp"

#include <algorithm>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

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
#include "history/MasterLog.hpp"
#include "export/Utf16.hpp"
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

// Writes the rows as the history read hands them over, so that the series are never
// gathered: the first row makes the first save (the write test) and the header row, each
// row goes into the sheet straight away. A failure stops the writing and is kept for
// Finish; the read itself goes on to its end, so it is never left half done.
class RowWriter final : public HistorySink {
 public:
  RowWriter(const ExcelExportTexts& texts, const std::vector<std::wstring>& labels, long from,
            const std::wstring& dateFormat, const std::wstring& path)
      : texts_(texts), labels_(labels), from_(from), path_(path), dates_(dateFormat) {}

  void Begin(std::size_t series) override { series_ = std::min(kExcelMaxParams, series); }

  void Sample(long sinceFrom, const double* values) override {
    ++samplesRead_;
    if (stopped_ || written_ == kExcelMaxSamples) return;
    try {
      if (!book_ && !Start()) return;
      WriteRow(sinceFrom, values);
    } catch (...) {
      failure_ = std::current_exception();
      stopped_ = true;
    }
  }

  // The final save once the read has ended; readError is the read's error_.
  ExcelExportResult Finish(const std::string& readError) {
    if (failure_) std::rethrow_exception(failure_);
    ExcelExportResult result;
    result.paramsRead_ = labels_.size();
    result.samplesRead_ = samplesRead_;
    if (samplesRead_ == 0) {
      result.noReadings_ = true;
      result.reason_ = readError;
      return result;
    }
    if (!book_) {
      result.reason_ = startError_;
      return result;
    }
    result.ok_ = book_->SaveAs(path_);
    if (!result.ok_) result.reason_ = "the workbook cannot be written: " + book_->LastError();
    result.samplesWritten_ = result.ok_ ? written_ : 0;
    book_->Close();
    return result;
  }

 private:
  // The three text rows, the first save, then the header row.
  bool Start() {
    book_ = std::make_unique<YX::Workbook>(1);
    sheet_ = book_->Sheet(0);
    At(*sheet_, 0, 0).SetText(texts_.title_);
    At(*sheet_, 1, 0).SetText(texts_.period_);
    At(*sheet_, 2, 0).SetText(kExcelWriteTestText);
    if (!book_->SaveAs(path_)) {
      startError_ = "the workbook cannot be written: " + book_->LastError();
      book_.reset();
      stopped_ = true;
      return false;
    }
    const YX::FormatManager formats(*book_);
    YX::Font bold;
    bold.SetWeight(700);
    YX::CellFormat header(formats);
    header.SetFont(bold);
    const std::wstring fixedHeads[] = {L"C time", L"ISO", texts_.timeHeader_};
    for (std::size_t c = 0; c < 3; ++c) {
      At(*sheet_, kHeaderRow, c).SetText(fixedHeads[c]);
      At(*sheet_, kHeaderRow, c).SetFormat(header);
    }
    const std::size_t params = std::min(kExcelMaxParams, labels_.size());
    for (std::size_t i = 0; i < params; ++i) {
      At(*sheet_, kHeaderRow, kFirstParamColumn + i).SetText(labels_[i]);
      At(*sheet_, kHeaderRow, kFirstParamColumn + i).SetFormat(header);
    }
    date_.emplace(formats);
    date_->SetNumberFormat(kDateNumberFormat);
    return true;
  }

  void WriteRow(long sinceFrom, const double* values) {
    const std::size_t row = kFirstDataRow + written_;
    long t = 0;
    if (__builtin_add_overflow(from_, sinceFrom, &t)) throw std::range_error("a sample time beyond the calendar");
    At(*sheet_, row, 0).SetNumber(static_cast<double>(t));
    YX::Cell& day = At(*sheet_, row, 1);
    day.SetNumber(days_.Of(t));
    day.SetFormat(*date_);
    At(*sheet_, row, 2).SetText(DateUnits(dates_.Text(t)));
    for (std::size_t k = 0; k < series_; ++k) At(*sheet_, row, kFirstParamColumn + k).SetNumber(values[k]);
    ++written_;
  }

  // The date text in UTF-16: plain ASCII, as most date patterns give, is widened in place.
  std::u16string_view DateUnits(std::string_view text) {
    units_.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c >= 0x80) {
        units_ = YX::ToUtf16(FromUtf8(text));
        return units_;
      }
      units_[i] = c;
    }
    return units_;
  }

  const ExcelExportTexts& texts_;
  const std::vector<std::wstring>& labels_;
  long from_;
  const std::wstring& path_;
  HistoryDateFormat dates_;
  DayNumbers days_;
  std::unique_ptr<YX::Workbook> book_;
  YX::Worksheet* sheet_ = nullptr;
  std::optional<YX::CellFormat> date_;
  std::u16string units_;
  std::size_t series_ = 0;
  std::size_t samplesRead_ = 0;
  std::size_t written_ = 0;
  bool stopped_ = false;
  std::string startError_;
  std::exception_ptr failure_;
};

// A history already read, handed to the writer row by row.
ExcelExportResult Write(const ExcelExportTexts& texts, const std::function<HistoryData()>& readHistory,
                        long from, const std::wstring& dateFormat, const std::wstring& path) {
  const HistoryData history = readHistory();
  RowWriter writer(texts, history.labels_, from, dateFormat, path);
  const std::size_t series = history.values_.size();
  writer.Begin(series);
  std::vector<double> row(series);
  for (std::size_t j = 0; j < history.times_.size(); ++j) {
    for (std::size_t k = 0; k < series; ++k) row[k] = history.values_[k].at(j);
    writer.Sample(history.times_[j], row.data());
  }
  return writer.Finish(history.error_);
}

// A history streamed from the master log straight into the sheet.
ExcelExportResult Write(const ExcelExportTexts& texts, const HistoryStream& stream, long from,
                        const std::wstring& dateFormat, const std::wstring& path) {
  std::vector<std::wstring> labels;
  RowWriter writer(texts, labels, from, dateFormat, path);
  const std::string error = stream(labels, writer);
  return writer.Finish(error);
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
    return Write(input.texts_, input.streamHistory_, from, input.dateFormat_, path);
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
        input.streamHistory_ = [node, &docFolder, address, from, to](std::vector<std::wstring>& labels,
                                                                       HistorySink& sink) {
          return StreamHistory(node->Params(), PlotSeriesOf(*node), docFolder / MasterLogFileName(address), from,
                               to, true, labels, sink);
        };
        return input;
      },
      from, path);
}

}  // namespace Velmara
