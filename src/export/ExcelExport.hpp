#pragma once
// One instrument's history over a period as an Excel 97-2003 workbook.

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "history/HistoryData.hpp"

namespace Velmara {

class HistorySink;
class Node;
struct VlxDocF;

// The program's version text, written in the workbook's title.
inline constexpr const wchar_t* kVersionText = L"doc K650B4 rev 10.01";

// The text cell that the first save leaves in A3; the header row replaces it.
inline constexpr const wchar_t* kExcelWriteTestText =
    L"Excel write test: if you see this line it means that write test has been successfull "
    L"but following writing failed";

// Workbook limits: columns D to IV, rows 4 to 65,536.
inline constexpr std::size_t kExcelMaxParams = 253;
inline constexpr std::size_t kExcelMaxSamples = 65533;

// The texts of the first three rows that do not come from the history.
struct ExcelExportTexts {
  std::wstring title_;       // A1
  std::wstring period_;      // A2
  std::wstring timeHeader_;  // C3
};

// Whether the workbook was written and, when not, what failed; how much history there
// was, so that the caller can say what the sheet limits left out.
struct ExcelExportResult {
  bool ok_ = false;
  std::string reason_;
  std::size_t paramsRead_ = 0;      // parameters in the history (the sheet takes kExcelMaxParams)
  std::size_t samplesRead_ = 0;     // samples in the history (the sheet takes kExcelMaxSamples)
  std::size_t samplesWritten_ = 0;  // data rows of the saved sheet
  // Not written because the period holds no readings; reason_ is empty when none were
  // logged, or says why the master log could not be read. Nothing was saved.
  bool noReadings_ = false;
};

// appName " - " kVersionText " - " the local time as "YYYY-MM-DD HH:MM:SS".
std::wstring ExcelTitleText(const std::wstring& appName, std::time_t now);

// The spreadsheet day number of a time: the days since 1899-12-30 of t's local wall-clock
// time, daylight saving included, so that it shows what the date text beside it shows.
// Throws std::range_error when t has no local time.
double ExcelDayNumber(long t);

// A read of the history that hands its lines to sink one by one (StreamHistory), the labels
// of its series to labels before the first line, and returns why the master log could not
// be read, or nothing.
using HistoryStream = std::function<std::string(std::vector<std::wstring>& labels, HistorySink& sink)>;

// What one export writes, gathered inside the export's guard.
struct ExcelExportInput {
  ExcelExportTexts texts_;
  std::wstring dateFormat_;  // strftime-style, for column C
  HistoryStream streamHistory_;
};

// Reads the history, then writes the workbook: the three text rows, a first save (the
// write test), the header row with the labels, one row per sample (seconds, day number,
// date text of dateFormat, the values) up to the limits, and the final save. A history
// without samples writes nothing (noReadings_); a failed first save ends the export with
// its reason. Any exception is caught: the error log gets
// the time stamp and "Error in ExcelExport()", the file stays as the last completed save
// left it.
ExcelExportResult WriteHistoryWorkbook(const ExcelExportTexts& texts,
                                       const std::function<HistoryData()>& readHistory, long from,
                                       const std::wstring& dateFormat, const std::wstring& path);
// The same with the input gathered first, inside the guard, and the history streamed: the
// first line read makes the first save, every line goes into the sheet as it is read, so
// the series are never held whole.
ExcelExportResult WriteHistoryWorkbook(const std::function<ExcelExportInput()>& gather, long from,
                                       const std::wstring& path);

// The export of one node at the address over [from, to], reading the master log in
// docFolder; texts from the dictionary, dateFormat for the title and column C. findNode
// runs inside the guard: it throws (or returns null) for an address without a node, which
// is logged like any other failure.
ExcelExportResult ExcelExport(int address, const std::function<const Node*()>& findNode,
                              const std::wstring& dateFormat, const std::filesystem::path& docFolder,
                              long from, long to, const std::wstring& path);

// The export of the instrument at the address of the document over [from, to], reading the
// master log in docFolder. Texts come from the dictionary, the date format from the
// document's graph options. Everything, the node look-up included, runs inside the guard
// of WriteHistoryWorkbook: an address without a node is logged like any other failure.
// Built in the library nv_export_document, so that the rest needs no document layer.
ExcelExportResult ExcelExport(int address, const VlxDocF& document,
                              const std::filesystem::path& docFolder, long from, long to,
                              const std::wstring& path);

}  // namespace Velmara
