/*
 * Builds the stacked layout of a plot's strips. Row positions are held in ten-thousandths, the
 * gaps between them become row stretch factors, and each strip's name and label are copied from
 * the plot with its factor. Only the last strip is marked to show the time axis.
 */
#include "views/GraphLayout.hpp"

namespace Velmara {

namespace {

// int((1 - 0.05f) * 10000 / n): 0.05 held in single precision.
long RowStep(std::size_t n) { return static_cast<long>(9499.9999925494 / static_cast<double>(n)); }

long RowMark(std::size_t n, std::size_t i) { return 10000 - static_cast<long>(i) * RowStep(n); }

}  // namespace

std::vector<double> GraphRowPositions(std::size_t n) {
  std::vector<double> positions;
  if (n == 0) return positions;
  positions.push_back(1.0);
  for (std::size_t i = 1; i < n; ++i) positions.push_back(static_cast<double>(RowMark(n, i)) / 10000.0);
  positions.push_back(0.0);
  return positions;
}

std::vector<double> GraphRowStretch(std::size_t n) {
  const std::vector<double> positions = GraphRowPositions(n);
  std::vector<double> stretch;
  // For n = 2 the step is 4749, so the positions are 1.0, 0.5251 and 0, and the stretches are
  // 0.4749 and 0.5251.
  for (std::size_t i = 0; i < n; ++i) stretch.push_back(positions[i] - positions[i + 1]);
  return stretch;
}

GraphLayout LayoutOf(const GraphPlot& plot, const std::wstring& timeWord) {
  const std::size_t n = plot.strips_.size();
  const std::vector<double> stretch = GraphRowStretch(n);
  GraphLayout layout;
  layout.title_ = plot.title_;
  layout.timeLabel_ = timeWord;
  for (std::size_t i = 0; i < n; ++i)
    layout.strips_.push_back({plot.strips_[i].name_, plot.strips_[i].label_, stretch[i], i + 1 == n});
  return layout;
}

}  // namespace Velmara
