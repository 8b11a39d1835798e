/*
 * Turns a cell format into a cell style record index. The font and the number pattern are each
 * found or appended in order of first use, and the pair of indices is mapped to a shared record.
 * The default font and an empty pattern both give 0, so a format with neither gets the default
 * cell style.
 */
#include "export/StyleTable.hpp"

#include <algorithm>
#include <stdexcept>

#include "export/CellFormat.hpp"

namespace Velmara::YExcel {

std::uint16_t StyleTable::FontIndex(const Font& font) {
  if (font == Font()) return 0;
  const auto it = std::find(fonts_.begin(), fonts_.end(), font);
  // The index follows the position: the font at position 2 gets 5 + 2 = 7.
  if (it != fonts_.end()) return static_cast<std::uint16_t>(FirstAddedFont + (it - fonts_.begin()));
  fonts_.push_back(font);
  return static_cast<std::uint16_t>(FirstAddedFont + fonts_.size() - 1);
}

std::uint16_t StyleTable::FormatIndex(const std::u16string& pattern) {
  if (pattern.empty()) return 0;
  const auto it = std::find(formats_.begin(), formats_.end(), pattern);
  if (it != formats_.end())
    return static_cast<std::uint16_t>(FirstCustomFormat + (it - formats_.begin()));
  formats_.push_back(pattern);
  return static_cast<std::uint16_t>(FirstCustomFormat + formats_.size() - 1);
}

std::uint16_t StyleTable::Register(const CellFormat& format) {
  // Checked before anything is added, so a refused format leaves the table as it was.
  const bool newFont = format.GetFont() != Font() &&
                       std::find(fonts_.begin(), fonts_.end(), format.GetFont()) == fonts_.end();
  const bool newFormat = !format.NumberFormat().empty() &&
                         std::find(formats_.begin(), formats_.end(), format.NumberFormat()) ==
                             formats_.end();
  // A new font or pattern always makes a new pair, so the limit is tested before either list
  // grows. A format whose parts are both known passes this check even at the limit.
  if ((newFont || newFormat) && FirstAddedXf + xfs_.size() >= MaxXfs)
    throw std::length_error("YExcel::StyleTable::Register: too many different cell formats");

  const Xf xf{FontIndex(format.GetFont()), FormatIndex(format.NumberFormat())};
  if (xf.font == 0 && xf.format == 0) return DefaultXf;
  const auto found = xfIndex_.find(xf);
  if (found != xfIndex_.end()) return found->second;
  // Only a new pair of known parts gets here, and it adds nothing else, so failing here changes
  // nothing.
  if (FirstAddedXf + xfs_.size() >= MaxXfs)
    throw std::length_error("YExcel::StyleTable::Register: too many different cell formats");
  const auto index = static_cast<std::uint16_t>(FirstAddedXf + xfs_.size());
  xfs_.push_back(xf);
  xfIndex_.emplace(xf, index);
  return index;
}

}  // namespace Velmara::YExcel
