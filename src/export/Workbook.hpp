#pragma once
// An Excel 97-2003 workbook (.xls) built in memory and saved as a whole.

#include <string>

#include "base/ImmScoped.hpp"
#include "export/Worksheet.hpp"

namespace Velmara::YExcel {

// Not thread-safe: one thread builds and saves a workbook. Worksheets, cells and texts
// live until Close or destruction; formats are made through a FormatManager on it.
class Workbook {
 public:
  static constexpr int MaxSheets = 255;

  // A workbook of sheets named "Sheet1", "Sheet2"...; throws std::invalid_argument unless
  // 1 <= sheets <= MaxSheets.
  explicit Workbook(int sheets = 1);
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  // 0 once closed.
  int SheetCount() const;
  // The sheet at a zero-based index; nullptr outside 0..SheetCount()-1 or once closed.
  Worksheet* Sheet(int index);

  // Writes the whole workbook to path, replacing an existing file. True only when the
  // complete file is in place; on false the old file, if any, is untouched, no stray file
  // is left and LastError() says why. Never throws; may be called again after changes.
  bool SaveAs(const std::wstring& path);
  // Why the last SaveAs failed; empty after a successful one.
  const std::string& LastError() const { return lastError_; }

  // Releases every sheet, cell and format; pointers to them become invalid and SaveAs
  // fails from then on.
  void Close();

 private:
  struct Impl;
  ImmScoped<Impl> impl_;
  std::string lastError_;
};

}  // namespace Velmara::YExcel
