#pragma once
// One cell of a worksheet: empty, a number or a text, shown with a cell format.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Velmara::YExcel {

class CellFormat;
class StyleTable;
struct CellBlock;
class WorkbookWriter;

enum class CellType { Empty, Number, Text };

// Cells are made by Worksheet::CellAt and live as long as their workbook.
class Cell {
 public:
  static constexpr std::size_t MaxTextLength = 32767;  // UTF-16 units, the file's limit

  Cell(const Cell&) = delete;
  Cell& operator=(const Cell&) = delete;

  // Stores the text as Unicode; characters beyond the basic plane take two units.
  // Throws std::length_error for a text longer than MaxTextLength and keeps the old content.
  void SetText(std::wstring_view text);
  // The same with the text already in UTF-16 units, as the file stores it.
  void SetText(std::u16string_view units);
  // A number that is not finite (NaN, infinity) is written as the error value #NUM!.
  void SetNumber(double value);
  // Registers the format in the cell's workbook. Throws std::length_error when the
  // workbook holds too many different formats; the cell keeps its format then.
  void SetFormat(const CellFormat& format);

  CellType Type() const { return type_; }
  // The number of a number cell, 0 otherwise.
  double Number() const { return type_ == CellType::Number ? number_ : 0.0; }
  // The text of a text cell, empty otherwise.
  std::wstring Text() const;
  // True once a format other than the workbook's default has been set.
  bool HasFormat() const { return xf_ != kDefaultXf; }

 private:
  friend struct CellBlock;
  friend class WorkbookWriter;
  friend class Worksheet;
  Cell() = default;

  static constexpr std::uint16_t kDefaultXf = 15;  // the workbook's default cell format record

  std::unique_ptr<std::u16string> text_;
  StyleTable* styles_ = nullptr;
  double number_ = 0.0;
  std::uint16_t xf_ = kDefaultXf;
  CellType type_ = CellType::Empty;
};

}  // namespace Velmara::YExcel
