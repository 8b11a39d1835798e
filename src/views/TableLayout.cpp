#include "views/TableLayout.hpp"

namespace Velmara {

namespace {

constexpr int kTopMargin = 10;

}  // namespace

int RowPitch(int xgyHeight) { return static_cast<int>(xgyHeight / 100.0 * -110 - 1); }

int ColumnAnchor(int position, int xWidth) { return static_cast<int>(position * 0.06 * xWidth); }

int RowTop(int k, int pitch) { return k * pitch - kTopMargin; }

int TableScrollHeight(std::size_t rows, int pitch) {
  return kTopMargin - (static_cast<int>(rows) + 2) * pitch;
}

}  // namespace Velmara
