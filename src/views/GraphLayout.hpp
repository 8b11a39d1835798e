#pragma once
// How the strips of a graph are stacked: the row positions and the row stretch factors a
// grid layout takes from them; which strip shows the time axis.

#include <cstddef>
#include <string>
#include <vector>

#include "views/GraphPlot.hpp"

namespace Velmara {

// The row positions from the top (1.0) down to the bottom (0), n + 1 of them: row i (from
// 1) starts at 0.XXXX with XXXX = 10000 - i * s, s = int(9499.9999925494 / n). The product
// (1 - 0.05) * 10000 is taken with 0.05 in single precision, so five rows step by 1899.
std::vector<double> GraphRowPositions(std::size_t n);

// The height share of each row: the gap between its position and the next. The bottom
// row is the tallest: it also holds the time axis.
std::vector<double> GraphRowStretch(std::size_t n);

// One strip as the widget sets it up.
struct GraphStripLayout {
  std::wstring name_;       // "My Child " + index
  std::wstring label_;      // value axis label (left; the right label copies it, hidden)
  double stretch_ = 1;      // row stretch factor
  bool showTimeAxis_ = false;  // time numbers and label: only the bottom strip
};

// The stacked strips of a plot.
struct GraphLayout {
  std::wstring title_;      // shown by the top strip
  std::wstring timeLabel_;  // the time axis label, shown by the bottom strip
  std::vector<GraphStripLayout> strips_;
};

// timeWord: the time axis label in the current language.
GraphLayout LayoutOf(const GraphPlot& plot, const std::wstring& timeWord);

}  // namespace Velmara
