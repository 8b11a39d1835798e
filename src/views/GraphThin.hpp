#pragma once
// Drawing a long curve cheaply. Which samples a strip draws: per pixel column only the
// first, lowest, highest and last sample, so the drawn line covers the same pixels as the
// whole series. How a crowded curve is drawn: one bar per pixel column instead of the
// thick segments zigzagging through it, which cost a stroke each.

#include <cstddef>
#include <vector>

namespace Velmara {

// Up to this many samples per column pass through unthinned.
inline constexpr std::size_t kThinPassPerColumn = 2;

// The indices, ascending, of the samples to draw for the time window [x0, x1] over
// `columns` pixel columns. times ascend; values has one entry per time. The sample just
// before x0 and just after x1 are kept so the line still enters and leaves the window.
// Inside the window each column keeps its first, lowest, highest and last sample (the
// envelope and the joins to its neighbours); a NaN value is a gap in the curve: it is
// kept (one per run of NaNs) and the samples on either side of it are thinned apart, so
// the gap is never bridged. When the window holds at most kThinPassPerColumn samples per
// column (or columns is 0 or the window is empty) every sample of it is kept and the
// curve is not crowded.
struct ThinnedCurve {
  std::vector<std::size_t> kept_;
  bool crowded_ = false;
};
ThinnedCurve ThinnedSamples(const std::vector<long>& times, const std::vector<double>& values, double x0,
                            double x1, std::size_t columns);

// A point of a curve in device pixels; a NaN coordinate is a gap.
struct CurvePoint {
  double x_ = 0;
  double y_ = 0;
};

// An axis-parallel rectangle or a line segment in device pixels.
struct CurveBox {
  double x0_ = 0;
  double y0_ = 0;
  double x1_ = 0;
  double y1_ = 0;

  bool operator==(const CurveBox&) const = default;
};

// What stroking the polyline through points with a pen penWidth pixels wide (square caps)
// covers, as bars and segments. The points falling in one pixel column become one bar
// from their lowest to their highest y, widened by half the pen on every side; the line
// from one column to the next is folded into both bars up to its middle when the columns
// are neighbours, and stays a segment otherwise. Nothing joins across a gap.
struct CurveStrokes {
  std::vector<CurveBox> bars_;
  std::vector<CurveBox> segments_;
};
CurveStrokes CrowdedCurveStrokes(const std::vector<CurvePoint>& points, double penWidth);

}  // namespace Velmara
