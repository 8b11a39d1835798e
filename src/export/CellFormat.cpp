/*
 * Stores a cell format's number pattern: the UTF-8 text is converted to UTF-16 and kept only if it
 * fits the 255-unit limit, so a too-long pattern leaves the old one in place.
 */
#include "export/CellFormat.hpp"

#include <stdexcept>

#include "base/Utf8.hpp"
#include "export/FormatManager.hpp"
#include "export/Utf16.hpp"

namespace Velmara::YExcel {

CellFormat::CellFormat(const FormatManager& /*manager*/) {}

void CellFormat::SetNumberFormat(std::string_view pattern) {
  std::u16string units = ToUtf16(FromUtf8(pattern));
  if (units.size() > MaxNumberFormatLength)
    throw std::length_error(
        "YExcel::CellFormat::SetNumberFormat: pattern longer than 255 characters");
  numberFormat_ = std::move(units);
}

}  // namespace Velmara::YExcel
