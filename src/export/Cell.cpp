/*
 * Sets a cell's content and format. Text is converted to UTF-16 and checked against the length
 * limit before anything in the cell changes, and formats are registered with the cell's style
 * table.
 */
#include "export/Cell.hpp"

#include <stdexcept>

#include "export/StyleTable.hpp"
#include "export/Utf16.hpp"

namespace Velmara::YExcel {

void Cell::SetText(std::wstring_view text) {
  auto units = std::make_unique<std::u16string>(ToUtf16(text));
  if (units->size() > MaxTextLength)
    throw std::length_error("YExcel::Cell::SetText: text longer than 32767 characters");
  text_ = std::move(units);
  type_ = CellType::Text;
}

void Cell::SetText(std::u16string_view units) {
  if (units.size() > MaxTextLength)
    throw std::length_error("YExcel::Cell::SetText: text longer than 32767 characters");
  // Reuses the existing string's storage when the cell already holds text; SetNumber frees it.
  if (text_)
    text_->assign(units);
  else
    text_ = std::make_unique<std::u16string>(units);
  type_ = CellType::Text;
}

void Cell::SetNumber(double value) {
  text_.reset();
  number_ = value;
  type_ = CellType::Number;
}

void Cell::SetFormat(const CellFormat& format) { xf_ = styles_->Register(format); }

std::wstring Cell::Text() const {
  return type_ == CellType::Text ? FromUtf16(*text_) : std::wstring();
}

}  // namespace Velmara::YExcel
