#pragma once
// Where the cell formats of one workbook come from.

namespace Velmara::YExcel {

class Workbook;

// Formats are plain values: each is registered in a workbook (as a font, a number format
// and a cell style record, equal ones shared) when it is set on a cell of that workbook.
class FormatManager {
 public:
  explicit FormatManager(Workbook& book) : book_(&book) {}

  Workbook& Book() const { return *book_; }

 private:
  Workbook* book_;
};

}  // namespace Velmara::YExcel
