#pragma once
// The fonts, number formats and cell style records one workbook has been given so far.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "export/Font.hpp"

namespace Velmara::YExcel {

class CellFormat;

// Record indices follow the file's numbering: fonts 0-3 are the built-in defaults and
// index 4 does not exist, so added fonts start at 5; custom number formats start at 164;
// cell style records 0-20 are the built-in ones (15 is the default cell style), added
// ones start at 21.
class StyleTable {
 public:
  static constexpr std::uint16_t DefaultXf = 15;
  static constexpr std::uint16_t FirstAddedXf = 21;
  static constexpr std::uint16_t FirstAddedFont = 5;
  static constexpr std::uint16_t FirstCustomFormat = 164;
  // Spreadsheet programs refuse files with more cell style records than this.
  static constexpr std::size_t MaxXfs = 4000;

  struct Xf {
    std::uint16_t font;
    std::uint16_t format;
    auto operator<=>(const Xf&) const = default;
  };

  // The cell style index of the format, adding what is new; equal formats share one.
  // Throws std::length_error when the workbook would exceed MaxXfs.
  std::uint16_t Register(const CellFormat& format);

  const std::vector<Font>& AddedFonts() const { return fonts_; }
  const std::vector<std::u16string>& CustomFormats() const { return formats_; }
  const std::vector<Xf>& AddedXfs() const { return xfs_; }

 private:
  std::uint16_t FontIndex(const Font& font);
  std::uint16_t FormatIndex(const std::u16string& pattern);

  std::vector<Font> fonts_;
  std::vector<std::u16string> formats_;
  std::vector<Xf> xfs_;
  std::map<Xf, std::uint16_t> xfIndex_;
};

}  // namespace Velmara::YExcel
