#pragma once
// The Export to Excel command without its windows: the order of the dialogs, the proposed
// file name and what the user is told afterwards.

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "dialogs/PeriodPick.hpp"
#include "export/ExcelExport.hpp"

namespace Velmara {

class Node;

inline constexpr const wchar_t* kExcelExtension = L"xls";
inline constexpr const wchar_t* kExcelFilter = L"*.xls";

// "007_K631B5_2011_03_04_09_05_03.xls": the settings file name of the node at that time,
// extension "xls".
std::wstring ExcelExportFileName(const Node& node, int address, std::time_t when);

// What the user is told when the export has run.
struct ExcelExportMessage {
  enum class Kind {
    Beep,         // written in full: the information sound, text_ for the status line
    Information,  // written, but the sheet limits left something out; or nothing to write
    Error,        // not written
  };
  Kind kind_ = Kind::Beep;
  std::wstring text_;

  bool operator==(const ExcelExportMessage&) const = default;
};

// "12 readings written to PATH."
std::wstring ReadingsWrittenText(std::size_t readings, const std::wstring& path);

// The beep and the count of readings for a complete workbook; the count and what the sheet
// limits left out; a period without readings; the reason of a failure.
ExcelExportMessage ExcelExportMessageOf(const ExcelExportResult& result, const std::wstring& path);

// The windows the command opens, in order.
struct ExcelExportCommandUi {
  std::function<int()> pickInstrument_;                   // an address in use; 0 when cancelled
  std::function<std::optional<PickedPeriod>()> pickPeriod_;  // without the periodic box
  std::function<std::wstring(const std::wstring& proposed)> pickFile_;  // empty when cancelled
  // Runs the export under the wait cursor.
  std::function<ExcelExportResult(int address, long from, long to, const std::wstring& path)> export_;
  std::function<void(const ExcelExportMessage&)> tell_;
};

// Instrument, period, file, export, message. A cancelled instrument or period pick ends
// the command quietly; a cancelled file dialog throws std::runtime_error("length of file
// name==0") for the main loop to log. proposedName gives the file name for an address.
void RunExcelExportCommand(const ExcelExportCommandUi& ui,
                           const std::function<std::wstring(int address)>& proposedName);

}  // namespace Velmara
