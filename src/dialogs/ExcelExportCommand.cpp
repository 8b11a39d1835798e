/*
 * Runs the Excel export command as a fixed chain of injected callbacks: pick instrument, pick
 * period, pick file, export, tell. Each pick can end the chain early. ExcelExportMessageOf turns
 * the export's result and the chosen path into what the user is told.
 */
#include "dialogs/ExcelExportCommand.hpp"

#include <stdexcept>

#include "base/Utf8.hpp"
#include "document/SettingsFile.hpp"

namespace Velmara {

std::wstring ExcelExportFileName(const Node& node, int address, std::time_t when) {
  return SettingsFileName(node, address, when) + L"." + kExcelExtension;
}

std::wstring ReadingsWrittenText(std::size_t readings, const std::wstring& path) {
  // The count picks singular or plural: 1 gives "1 reading", while 0 and 12 give "readings".
  return std::to_wstring(readings) + (readings == 1 ? L" reading" : L" readings") + L" written to " + path + L".";
}

ExcelExportMessage ExcelExportMessageOf(const ExcelExportResult& result, const std::wstring& path) {
  // Checked before ok_, so a period without readings is Information whatever ok_ says. The reason
  // is appended in parentheses only when it is non-empty.
  if (result.noReadings_)
    return {ExcelExportMessage::Kind::Information,
            L"No readings to export in this period: no workbook was written." +
                (result.reason_.empty() ? std::wstring() : L"\n(" + FromUtf8(result.reason_) + L")")};
  if (!result.ok_) {
    const std::wstring why = result.reason_.empty() ? L"unknown failure" : FromUtf8(result.reason_);
    return {ExcelExportMessage::Kind::Error, L"The workbook was not written: " + why + L"."};
  }
  std::wstring cut;
  // Each exceeded limit adds one sentence, joined by a newline. For example, paramsRead_ three
  // above kExcelMaxParams ends its sentence with "(3 left out)".
  if (result.paramsRead_ > kExcelMaxParams)
    cut += L"The sheet holds the first " + std::to_wstring(kExcelMaxParams) + L" of " +
           std::to_wstring(result.paramsRead_) + L" parameters (" +
           std::to_wstring(result.paramsRead_ - kExcelMaxParams) + L" left out).";
  if (result.samplesRead_ > kExcelMaxSamples) {
    if (!cut.empty()) cut += L"\n";
    cut += L"The sheet holds the first " + std::to_wstring(kExcelMaxSamples) + L" of " +
           std::to_wstring(result.samplesRead_) + L" samples (" +
           std::to_wstring(result.samplesRead_ - kExcelMaxSamples) +
           L" left out): export a shorter period for the rest.";
  }
  const std::wstring written = ReadingsWrittenText(result.samplesWritten_, path);
  // Beep only when nothing was cut off; any cut turns the message into Information, with the count
  // first.
  if (cut.empty()) return {ExcelExportMessage::Kind::Beep, written};
  return {ExcelExportMessage::Kind::Information, written + L"\n" + cut};
}

void RunExcelExportCommand(const ExcelExportCommandUi& ui,
                           const std::function<std::wstring(int address)>& proposedName) {
  const int address = ui.pickInstrument_();
  // Address 0 and an empty period end the command without a message; the proposed file name is
  // computed only once an address is known.
  if (address == 0) return;
  const std::optional<PickedPeriod> period = ui.pickPeriod_();
  if (!period) return;
  const std::wstring path = ui.pickFile_(proposedName(address));
  if (path.empty()) throw std::runtime_error("length of file name==0");
  ui.tell_(ExcelExportMessageOf(ui.export_(address, period->from_, period->to_, path), path));
}

}  // namespace Velmara
