#pragma once
// Lays out a workbook's sheets and formats as the record stream of an Excel 97-2003 file.

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace Velmara::YExcel {

class SharedStrings;
class StyleTable;
class Worksheet;

// The "Workbook" stream as pieces in order: the sheets' closed row blocks are used where
// they lie, only the globals, the sheets' heads and tails and the open blocks are made.
struct WorkbookStream {
  std::deque<std::vector<std::uint8_t>> owned_;
  std::vector<std::span<const std::uint8_t>> pieces_;
  std::uint64_t size_ = 0;
};

class WorkbookWriter {
 public:
  // The workbook globals, then each sheet. The pieces borrow from the sheets, which must
  // not change while they are in use. Throws std::length_error when the stream would not
  // fit the file's 32-bit offsets.
  static WorkbookStream Stream(const std::vector<const Worksheet*>& sheets, const StyleTable& styles,
                               SharedStrings& strings);
};

}  // namespace Velmara::YExcel
