#pragma once
// Lays out a workbook's sheets and formats as the record stream of an Excel 97-2003 file.

#include <cstdint>
#include <string>
#include <vector>

namespace Velmara::YExcel {

class Cell;
class StyleTable;
class Worksheet;

class WorkbookWriter {
 public:
  // The bytes of the "Workbook" stream: the workbook globals, then each sheet.
  // Throws std::length_error when the stream would not fit the file's 32-bit offsets.
  static std::vector<std::uint8_t> Stream(const std::vector<const Worksheet*>& sheets,
                                          const StyleTable& styles);

  // What the records of a cell carry beyond its public face.
  static const std::u16string& TextOf(const Cell& cell);
  static std::uint16_t XfOf(const Cell& cell);
};

}  // namespace Velmara::YExcel
