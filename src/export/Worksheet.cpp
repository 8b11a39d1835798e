#include "export/Worksheet.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "export/Biff.hpp"
#include "export/SharedStrings.hpp"
#include "export/StyleTable.hpp"

namespace Velmara::YExcel {

// Cells sit in pieces of 16 columns made on demand: a row of 20 columns stays small, and
// the pieces are kept and cleared when the next block of rows opens.
constexpr int kPieceWidth = 16;

struct CellBlock {
  explicit CellBlock(StyleTable* styles) {
    for (Cell& cell : cells) cell.styles_ = styles;
  }
  Cell cells[kPieceWidth];
};

struct CellRow {
  std::array<std::unique_ptr<CellBlock>, (Worksheet::MaxColumn + 1) / kPieceWidth> pieces;
};

namespace {

bool Written(const Cell& cell) { return cell.Type() != CellType::Empty || cell.HasFormat(); }

void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Appends room for one record of the given data length and returns its data.
std::uint8_t* Record(std::vector<std::uint8_t>& out, std::uint16_t type, std::size_t length) {
  const std::size_t at = out.size();
  out.resize(at + 4 + length);
  std::uint8_t* p = out.data() + at;
  Put16(p, type);
  Put16(p + 2, static_cast<std::uint16_t>(length));
  return p + 4;
}

// The cells of one row that go into the file, as (column, cell).
struct RowCells {
  int row = 0;
  std::vector<std::pair<int, const Cell*>> cells;
};

double FromRk(std::uint32_t rk) {
  double value;
  if (rk & 0x2) {
    value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    const std::uint64_t bits = static_cast<std::uint64_t>(rk & ~std::uint32_t{3}) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return (rk & 0x1) ? value / 100.0 : value;
}

}  // namespace

// A number fits an RK value when it is an integer of 30 bits (stored shifted left by two,
// bit 1 set), a hundredth of such an integer (bit 0 set too), or a double whose lowest 34
// bits are zero (its upper 30 bits kept). Each form is checked to give back the exact double.
bool ToRk(double value, std::uint32_t& rk) {
  constexpr double kMin = -536870912.0;
  constexpr double kMax = 536870911.0;
  if (!std::isfinite(value) || (value == 0.0 && std::signbit(value))) return false;
  if (std::floor(value) == value && value >= kMin && value <= kMax) {
    rk = (static_cast<std::uint32_t>(static_cast<std::int32_t>(value)) << 2) | 0x2;
    return true;
  }
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  if ((bits & ((std::uint64_t{1} << 34) - 1)) == 0) {
    rk = static_cast<std::uint32_t>(bits >> 32);
    return true;
  }
  // Far outside the range the rounding below is not needed; inside it, adding and taking
  // away 1.5 * 2^52 rounds to the nearest integer, ties to even, as nearbyint() does in
  // the default rounding mode, without a library call per value.
  const double scaled = value * 100.0;
  if (!(scaled > kMin - 1.0 && scaled < kMax + 1.0)) return false;
  constexpr double kShift = 0x1.8p52;
  const double hundred = (scaled + kShift) - kShift;
  if (hundred >= kMin && hundred <= kMax) {
    const auto i = static_cast<std::int32_t>(hundred);
    if (static_cast<double>(i) / 100.0 == value) {
      rk = (static_cast<std::uint32_t>(i) << 2) | 0x3;
      return true;
    }
  }
  return false;
}

Worksheet::Worksheet(std::wstring name, StyleTable& styles, SharedStrings& strings)
    : name_(std::move(name)), styles_(&styles), strings_(&strings) {}

Worksheet::~Worksheet() = default;

Cell* Worksheet::CellAt(int row, int column) {
  if (row < 0 || row > MaxRow || column < 0 || column > MaxColumn) return nullptr;
  const int block = row / BlockRows;
  if (block != openBlock_) {
    CloseOpenBlock();
    OpenBlock(block);
  }
  const auto r = static_cast<std::size_t>(row % BlockRows);
  if (!rows_[r]) rows_[r] = std::make_unique<CellRow>();
  touched_[r] = true;
  auto& piece = rows_[r]->pieces[static_cast<std::size_t>(column / kPieceWidth)];
  if (!piece) piece = std::make_unique<CellBlock>(styles_);
  return &piece->cells[column % kPieceWidth];
}

RowBlock Worksheet::EncodeOpenBlock() const { return Encode(); }

// ROW records of the block's rows (row, first and last + 1 column, default height, the
// always-set option bit, default XF), then each row's cells, then DBCELL: the distance back
// to the first ROW record and, per row, the distance from the previous row's first cell
// (from the second ROW record for the first row) to the row's first cell. Runs of two or
// more RK numbers become one MULRK record.
RowBlock Worksheet::Encode() const {
  RowBlock out;
  std::vector<RowCells> rows;
  for (int r = 0; r < BlockRows; ++r) {
    if (!touched_[static_cast<std::size_t>(r)] || !rows_[static_cast<std::size_t>(r)]) continue;
    RowCells row{openBlock_ * BlockRows + r, {}};
    const CellRow& cells = *rows_[static_cast<std::size_t>(r)];
    for (std::size_t p = 0; p < cells.pieces.size(); ++p) {
      if (!cells.pieces[p]) continue;
      for (int c = 0; c < kPieceWidth; ++c) {
        const Cell& cell = cells.pieces[p]->cells[c];
        if (Written(cell)) row.cells.emplace_back(static_cast<int>(p) * kPieceWidth + c, &cell);
      }
    }
    if (!row.cells.empty()) rows.push_back(std::move(row));
  }
  if (rows.empty()) return out;

  std::vector<std::uint8_t>& b = out.bytes;
  // Room for the longest records, so that the block grows once; trimmed at the end.
  std::size_t cellCount = 0;
  for (const RowCells& row : rows) cellCount += row.cells.size();
  b.reserve(rows.size() * (20 + 2) + cellCount * 18 + 8);
  out.firstRow = rows.front().row;
  out.lastRow = rows.back().row;
  out.firstColumn = MaxColumn + 1;
  for (const RowCells& row : rows) {
    const int first = row.cells.front().first;
    const int last = row.cells.back().first;
    out.firstColumn = std::min(out.firstColumn, first);
    out.lastColumn = std::max(out.lastColumn, last);
    std::uint8_t* p = Record(b, Biff::Row, 16);
    Put16(p, static_cast<std::uint16_t>(row.row));
    Put16(p + 2, static_cast<std::uint16_t>(first));
    Put16(p + 4, static_cast<std::uint16_t>(last + 1));
    Put16(p + 6, 0x00FF);
    Put16(p + 8, 0);
    Put16(p + 10, 0);
    Put16(p + 12, 0x0100);
    Put16(p + 14, StyleTable::DefaultXf);
  }

  std::vector<std::size_t> firstCells;
  std::vector<std::uint32_t> rks;
  std::vector<char> isRk;
  for (const RowCells& row : rows) {
    firstCells.push_back(b.size());
    const auto rowNumber = static_cast<std::uint16_t>(row.row);
    const std::size_t n = row.cells.size();
    rks.assign(n, 0);
    isRk.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
      const Cell& cell = *row.cells[i].second;
      isRk[i] = cell.Type() == CellType::Number && ToRk(cell.Number(), rks[i]);
    }
    for (std::size_t i = 0; i < n;) {
      const int column = row.cells[i].first;
      const Cell& cell = *row.cells[i].second;
      const std::uint16_t xf = cell.xf_;
      std::size_t run = 1;
      if (isRk[i])
        while (i + run < n && isRk[i + run] && row.cells[i + run].first == column + static_cast<int>(run)) ++run;
      if (run >= 2) {
        std::uint8_t* p = Record(b, Biff::MulRk, 6 + 6 * run);
        Put16(p, rowNumber);
        Put16(p + 2, static_cast<std::uint16_t>(column));
        for (std::size_t k = 0; k < run; ++k) {
          Put16(p + 4 + 6 * k, row.cells[i + k].second->xf_);
          Put32(p + 6 + 6 * k, rks[i + k]);
        }
        Put16(p + 4 + 6 * run, static_cast<std::uint16_t>(column + static_cast<int>(run) - 1));
        i += run;
        continue;
      }
      std::uint8_t* p = nullptr;
      switch (cell.Type()) {
        case CellType::Text:
          p = Record(b, Biff::LabelSst, 10);
          Put32(p + 6, strings_->Add(*cell.text_));
          ++out.labels;
          break;
        case CellType::Number:
          if (isRk[i]) {
            p = Record(b, Biff::Rk, 10);
            Put32(p + 6, rks[i]);
          } else if (!std::isfinite(cell.Number())) {
            p = Record(b, Biff::BoolErr, 8);
            p[6] = Biff::ErrorNum;
            p[7] = 1;
          } else {
            p = Record(b, Biff::Number, 14);
            const double value = cell.Number();
            std::uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            Put32(p + 6, static_cast<std::uint32_t>(bits));
            Put32(p + 10, static_cast<std::uint32_t>(bits >> 32));
          }
          break;
        case CellType::Empty:
          p = Record(b, Biff::Blank, 6);
          break;
      }
      Put16(p, rowNumber);
      Put16(p + 2, static_cast<std::uint16_t>(column));
      Put16(p + 4, xf);
      ++i;
    }
  }

  out.dbCell = b.size();
  std::uint8_t* p = Record(b, Biff::DbCell, 4 + 2 * rows.size());
  Put32(p, static_cast<std::uint32_t>(out.dbCell));
  std::size_t from = 20;  // the second ROW record
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Put16(p + 4 + 2 * i, static_cast<std::uint16_t>(firstCells[i] - from));
    from = firstCells[i];
  }
  b.shrink_to_fit();
  return out;
}

void Worksheet::CloseOpenBlock() {
  RowBlock block = Encode();
  if (!block.Empty()) closed_[openBlock_] = std::move(block);
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (!touched_[r] || !rows_[r]) continue;
    for (auto& piece : rows_[r]->pieces) {
      if (!piece) continue;
      for (Cell& cell : piece->cells) {
        cell.text_.reset();
        cell.number_ = 0.0;
        cell.xf_ = Cell::kDefaultXf;
        cell.type_ = CellType::Empty;
      }
    }
    touched_[r] = false;
  }
}

// Turns a closed block's records back into cells; it is encoded again when it closes.
void Worksheet::OpenBlock(int block) {
  openBlock_ = block;
  const auto found = closed_.find(block);
  if (found == closed_.end()) return;
  const std::vector<std::uint8_t> bytes = std::move(found->second.bytes);
  closed_.erase(found);
  auto cellAt = [this](int row, int column) -> Cell& { return *CellAt(row, column); };
  for (std::size_t at = 0; at + 4 <= bytes.size();) {
    const std::uint16_t type = Get16(&bytes[at]);
    const std::uint16_t length = Get16(&bytes[at + 2]);
    const std::uint8_t* p = &bytes[at + 4];
    at += 4u + length;
    if (type == Biff::Row || type == Biff::DbCell) continue;
    const int row = Get16(p);
    const int column = Get16(p + 2);
    if (type == Biff::MulRk) {
      const std::size_t n = (length - 6u) / 6u;
      for (std::size_t k = 0; k < n; ++k) {
        Cell& cell = cellAt(row, column + static_cast<int>(k));
        cell.SetNumber(FromRk(Get32(p + 6 + 6 * k)));
        cell.xf_ = Get16(p + 4 + 6 * k);
      }
      continue;
    }
    Cell& cell = cellAt(row, column);
    cell.xf_ = Get16(p + 4);
    if (type == Biff::LabelSst) {
      cell.text_ = std::make_unique<std::u16string>(strings_->At(Get32(p + 6)));
      cell.type_ = CellType::Text;
    } else if (type == Biff::Rk) {
      cell.SetNumber(FromRk(Get32(p + 6)));
    } else if (type == Biff::Number) {
      const std::uint64_t bits = Get32(p + 6) | (static_cast<std::uint64_t>(Get32(p + 10)) << 32);
      double value;
      std::memcpy(&value, &bits, sizeof value);
      cell.SetNumber(value);
    } else if (type == Biff::BoolErr) {
      cell.SetNumber(std::numeric_limits<double>::quiet_NaN());
    }
  }
}

}  // namespace Velmara::YExcel
