#include "views/GraphLabels.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velmara {

namespace {

constexpr double kLineSpacing = 1.2;  // label heights between value labels and turned lines
constexpr double kTextGap = 0.5;      // label heights between labels end to end
// Below this a sine or cosine counts as none: the labels are level or upright.
constexpr double kFlat = 1e-6;

}  // namespace

std::vector<bool> ShownValueLabels(const std::vector<double>& pixels, double labelPixels, double bandTop,
                                   double bandBottom) {
  std::vector<bool> shown(pixels.size(), false);
  const double half = labelPixels / 2;
  bool any = false;
  double last = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const double y = pixels[i];
    if (!(y - half >= bandTop && y + half <= bandBottom)) continue;
    if (any && std::abs(last - y) < kLineSpacing * labelPixels) continue;
    shown[i] = true;
    any = true;
    last = y;
  }
  return shown;
}

int StripMargin(int rowPixels, int labelPixels) {
  return rowPixels >= 3 * labelPixels ? labelPixels / 2 + 1 : kThinStripMargin;
}

int BottomStripHeight(const std::vector<int>& heights, int labelPixels) {
  long total = 0;
  for (int h : heights) total += std::max(h, 0);
  const long fair = heights.empty() ? 0 : total / static_cast<long>(heights.size());
  return std::max(static_cast<int>(fair), labelPixels);
}

double LabelSpacing(double width, double height, double angleDegrees) {
  const double rad = angleDegrees * M_PI / 180.0;
  const double c = std::abs(std::cos(rad));
  const double s = std::abs(std::sin(rad));
  const double infinite = std::numeric_limits<double>::infinity();
  const double along = c > kFlat ? (width + kTextGap * height) / c : infinite;
  const double across = s > kFlat ? kLineSpacing * height / s : infinite;
  return std::min(along, across);
}

int TimeLabelEvery(double stepPixels, double width, double height, double angleDegrees) {
  const double spacing = LabelSpacing(width, height, angleDegrees);
  if (!(stepPixels > 0) || !std::isfinite(spacing)) return 1;
  const double every = std::ceil(spacing / stepPixels - 1e-9);
  return static_cast<int>(std::clamp(every, 1.0, 1e6));
}

}  // namespace Velmara

namespace Velmara {

double TimeLabelShift(double widthPixels, double rotationDegrees, bool rightAligned) {
  // Which part of the label, 0 its start to 1 its end, the chart puts at the tick.
  const double placed = rotationDegrees == 0 ? 0.5 : rotationDegrees < 0 ? 1.0 : 0.0;
  const double wanted = rightAligned ? 1.0 : 0.5;
  const double across = std::cos(rotationDegrees * M_PI / 180.0) * widthPixels;
  return (placed - wanted) * across;
}

}  // namespace Velmara
