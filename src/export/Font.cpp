/*
 * Checks a font's name, height and weight against the header's limits before storing them.
 */
#include "export/Font.hpp"

#include <stdexcept>

#include "export/Utf16.hpp"

namespace Velmara::YExcel {

void Font::SetName(const std::wstring& name) {
  // The record stores the length in one byte; spreadsheet programs stop at 31 characters.
  const std::size_t units = ToUtf16(name).size();
  if (units == 0 || units > MaxNameLength)
    throw std::length_error("YExcel::Font::SetName: name must have 1 to 31 characters");
  name_ = name;
}

void Font::SetHeight(int height) {
  // Each setter throws before assigning, so a refused value leaves the font as it was.
  if (height < MinHeight || height > MaxHeight)
    throw std::out_of_range("YExcel::Font::SetHeight: height must be 20 to 8180");
  height_ = height;
}

void Font::SetWeight(int weight) {
  if (weight < MinWeight || weight > MaxWeight)
    throw std::out_of_range("YExcel::Font::SetWeight: weight must be 100 to 1000");
  weight_ = weight;
}

}  // namespace Velmara::YExcel
