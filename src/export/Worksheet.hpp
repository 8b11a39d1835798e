#pragma once
// One sheet of a workbook: a grid of up to 65,536 rows by 256 columns of cells.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "export/Cell.hpp"

namespace Velmara::YExcel {

class SharedStrings;
class StyleTable;
struct CellRow;

// The records of one block of rows (ROW records, cells, DBCELL), ready for the stream.
struct RowBlock {
  std::vector<std::uint8_t> bytes;
  std::size_t dbCell = 0;  // offset of the DBCELL record in bytes
  int firstRow = 0, lastRow = -1, firstColumn = 0, lastColumn = -1;  // of the written cells
  std::uint32_t labels = 0;  // text cells, counted in the shared string table's total
  bool Empty() const { return lastRow < 0; }
};

// Rows live as cells only while their block of 32 rows is open: asking for a row of
// another block encodes the open one into its records straight away, so a sheet costs
// little more than its file size. A closed block is opened again, from its records, when
// one of its rows is asked for once more.
class Worksheet {
 public:
  static constexpr int MaxRow = 65535;
  static constexpr int MaxColumn = 255;
  static constexpr int BlockRows = 32;

  // Made by Workbook, which owns the style and string tables its cells use.
  Worksheet(std::wstring name, StyleTable& styles, SharedStrings& strings);
  ~Worksheet();
  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;

  const std::wstring& Name() const { return name_; }

  // The cell at a zero-based row (0..MaxRow) and column (0..MaxColumn), made empty if
  // absent; nullptr beyond those bounds. The pointer stays valid until a row of another
  // block of BlockRows rows is asked for.
  Cell* CellAt(int row, int column);

  // The closed blocks in row order, and the open one encoded without closing it.
  const std::map<int, RowBlock>& ClosedBlocks() const { return closed_; }
  RowBlock EncodeOpenBlock() const;
  int OpenBlockIndex() const { return openBlock_; }

 private:
  void CloseOpenBlock();
  void OpenBlock(int block);
  RowBlock Encode() const;

  std::wstring name_;
  StyleTable* styles_;
  SharedStrings* strings_;
  int openBlock_ = 0;
  std::array<std::unique_ptr<CellRow>, BlockRows> rows_;
  std::array<bool, BlockRows> touched_{};
  std::map<int, RowBlock> closed_;
};

}  // namespace Velmara::YExcel
