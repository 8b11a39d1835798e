#pragma once
// The status view's arithmetic: columns (the row texts and colours are in
// document/StatusRow.hpp, shared with the remote status), the one row a reception repaints, scroll extent and print pagination.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "document/StatusRow.hpp"
#include "network/InstrLink.hpp"
#include "views/PrintRules.hpp"
#include "views/TableLayout.hpp"
#include "views/ViewBasics.hpp"

namespace Velmara {

class MAP;
class Node;

inline constexpr std::array<int, 4> kStsPositions{20, 360, 530, 930};  // Name, Link, Alarm, Status

struct StsLayout {
  int pitch_ = 0;
  std::array<int, 4> anchors_{};  // Name, Link, Alarm, Status
  bool operator==(const StsLayout&) const = default;
};

// widest: the widest text of each column (header and rows), 0.1 mm; a column starts one
// "X" past the widest text of the one before when its own anchor would let them overlap.
StsLayout StsLayoutOf(const TextMeasure& measure, const std::array<int, 4>& widest = {});

// The addresses of the active instruments, ascending: row k shows the k-th of them.
std::vector<int> ActiveAddresses(const MAP& map);

// The row number (1 = first instrument) of the address; 0 when it has no row.
std::size_t StsRowNumber(const std::vector<int>& active, int address);

// What repainting row `row` covers: from x = 0 to the end of the widest status text, from
// its top down by one pitch less one unit.
RectL StsRowRect(const StsLayout& layout, std::size_t row, int widestStatus);

// The rectangle a reception or registration of `address` asks to repaint; none when the
// address has no row.
std::optional<RectL> StsRepaintRect(const StsLayout& layout, const std::vector<int>& active,
                                    int address, int widestStatus);

// The row number (1 = first instrument) drawn at the height y (0.1 mm, y up); 0 for the
// header and below the last row.
std::size_t StsRowAt(const StsLayout& layout, std::size_t activeCount, double y);

Extent StsScrollExtent(const StsLayout& layout, std::size_t activeCount, int widestStatus);

// Print: the content width is scaled to the printable width.
struct TablePrint {
  int pageHeight_ = 0;  // logical units after the scaling
  int rowsPerPage_ = 0;
  int pages_ = 1;
  bool operator==(const TablePrint&) const = default;
};
TablePrint TablePrintOf(int contentWidth, int pitch, std::size_t rows, int printableWidth,
                        int printableHeight);

}  // namespace Velmara
