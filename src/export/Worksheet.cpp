#include "export/Worksheet.hpp"

#include <array>

#include "export/StyleTable.hpp"

namespace Velmara::YExcel {

// Cells sit in blocks of 16 columns made on demand: a sheet of 20 columns by 65,536 rows
// stays small, and a cell never moves once made.
constexpr int kBlockWidth = 16;

struct CellBlock {
  explicit CellBlock(StyleTable* styles) {
    for (Cell& cell : cells) cell.styles_ = styles;
  }
  Cell cells[kBlockWidth];
};

struct CellRow {
  std::array<std::unique_ptr<CellBlock>, (Worksheet::MaxColumn + 1) / kBlockWidth> blocks;
};

Worksheet::Worksheet(std::wstring name, StyleTable& styles)
    : name_(std::move(name)), styles_(&styles) {}

Worksheet::~Worksheet() = default;

Cell* Worksheet::CellAt(int row, int column) {
  if (row < 0 || row > MaxRow || column < 0 || column > MaxColumn) return nullptr;
  const auto r = static_cast<std::size_t>(row);
  if (rows_.size() <= r) rows_.resize(r + 1);
  if (!rows_[r]) rows_[r] = std::make_unique<CellRow>();
  auto& block = rows_[r]->blocks[static_cast<std::size_t>(column / kBlockWidth)];
  if (!block) block = std::make_unique<CellBlock>(styles_);
  return &block->cells[column % kBlockWidth];
}

void Worksheet::ForEachCell(
    const std::function<void(int row, int column, const Cell&)>& visit) const {
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (!rows_[r]) continue;
    for (std::size_t b = 0; b < rows_[r]->blocks.size(); ++b) {
      const CellBlock* block = rows_[r]->blocks[b].get();
      if (block == nullptr) continue;
      for (int c = 0; c < kBlockWidth; ++c) {
        const Cell& cell = block->cells[c];
        if (cell.Type() == CellType::Empty && !cell.HasFormat()) continue;
        visit(static_cast<int>(r), static_cast<int>(b) * kBlockWidth + c, cell);
      }
    }
  }
}

}  // namespace Velmara::YExcel
