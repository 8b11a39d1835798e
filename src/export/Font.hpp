#pragma once
// A workbook font: what a cell format shows its text with.

#include <cstdint>
#include <string>

namespace Velmara::YExcel {

// A new font is Arial, height 200 (10 pt), weight 400, not italic, automatic colour
// (index 0x7FFF), no escapement, no underline, family 0, character set 0.
class Font {
 public:
  static constexpr std::size_t MaxNameLength = 31;  // characters, as spreadsheet programs allow
  static constexpr int MinHeight = 20;              // twentieths of a point: 1 pt
  static constexpr int MaxHeight = 8180;            // 409 pt
  static constexpr int MinWeight = 100;
  static constexpr int MaxWeight = 1000;

  Font() = default;

  // Throws std::length_error for an empty name or one longer than MaxNameLength.
  void SetName(const std::wstring& name);
  // Height in twentieths of a point; throws std::out_of_range outside MinHeight..MaxHeight.
  void SetHeight(int height);
  // 400 normal, 700 bold; throws std::out_of_range outside MinWeight..MaxWeight.
  void SetWeight(int weight);
  void SetItalic(bool italic) { italic_ = italic; }

  const std::wstring& Name() const { return name_; }
  int Height() const { return height_; }
  int Weight() const { return weight_; }
  bool Italic() const { return italic_; }
  std::uint16_t ColourIndex() const { return 0x7FFF; }

  friend bool operator==(const Font&, const Font&) = default;

 private:
  std::wstring name_ = L"Arial";
  int height_ = 200;
  int weight_ = 400;
  bool italic_ = false;
};

}  // namespace Velmara::YExcel
