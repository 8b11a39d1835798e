#pragma once
// One sheet of a workbook: a grid of up to 65,536 rows by 256 columns of cells.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export/Cell.hpp"

namespace Velmara::YExcel {

class StyleTable;
struct CellRow;

// Cells are made on first use and keep their address until the workbook is closed.
class Worksheet {
 public:
  static constexpr int MaxRow = 65535;
  static constexpr int MaxColumn = 255;

  // Made by Workbook, which owns the style table its cells register formats in.
  Worksheet(std::wstring name, StyleTable& styles);
  ~Worksheet();
  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;

  const std::wstring& Name() const { return name_; }

  // The cell at a zero-based row (0..MaxRow) and column (0..MaxColumn), made empty if
  // absent; nullptr beyond those bounds.
  Cell* CellAt(int row, int column);

  // Calls visit for every cell that holds something or carries a format, row by row,
  // columns in order.
  void ForEachCell(const std::function<void(int row, int column, const Cell&)>& visit) const;

 private:
  std::wstring name_;
  StyleTable* styles_;
  std::vector<std::unique_ptr<CellRow>> rows_;
};

}  // namespace Velmara::YExcel
