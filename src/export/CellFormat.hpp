#pragma once
// How a cell is shown: its font and its number format.

#include <string>
#include <string_view>

#include "export/Font.hpp"

namespace Velmara::YExcel {

class FormatManager;

// A new format has the default font and the "General" number format. Setting it on a
// cell copies it: later changes reach only the cells it is set on afterwards.
class CellFormat {
 public:
  static constexpr std::size_t MaxNumberFormatLength = 255;  // characters

  explicit CellFormat(const FormatManager& manager);

  void SetFont(const Font& font) { font_ = font; }
  // A custom number format such as "YYYY-MM-DD hh:mm:ss" (UTF-8); empty means "General".
  // Throws std::length_error for more than MaxNumberFormatLength characters.
  void SetNumberFormat(std::string_view pattern);

  const Font& GetFont() const { return font_; }
  // The pattern in UTF-16 units, as the workbook stores it; empty for "General".
  const std::u16string& NumberFormat() const { return numberFormat_; }

 private:
  Font font_;
  std::u16string numberFormat_;
};

}  // namespace Velmara::YExcel
