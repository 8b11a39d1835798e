/*
 * Reduces a long series to the samples that matter per pixel column, and turns a polyline of
 * device points into bars and segments. ThinnedSamples walks the samples inside the time window
 * and feeds each column's non-NaN values to a ColumnRun. The run is flushed into the kept indices
 * at each column change or NaN. CrowdedCurveStrokes works on device points on its own, merging the
 * points of each column into one bar.
 */
#include "views/GraphThin.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/Assert.hpp"

namespace Velmara {

namespace {

// The samples of one column between gaps: first, lowest, highest, last.
class ColumnRun {
 public:
  bool Empty() const { return empty_; }

  // The first sample of a run sets all four indices; later ties keep the earlier index as low or
  // high, and every sample moves last_.
  void Add(std::size_t i, double v) {
    if (empty_) {
      first_ = low_ = high_ = i;
      lowValue_ = highValue_ = v;
      empty_ = false;
    } else if (v < lowValue_) {
      low_ = i;
      lowValue_ = v;
    } else if (v > highValue_) {
      high_ = i;
      highValue_ = v;
    }
    last_ = i;
  }

  // Appends the run's samples in time order, each once, and empties the run.
  void Flush(std::vector<std::size_t>& out) {
    if (empty_) return;
    // A run whose first sample is also its lowest keeps three indices after unique; a
    // single-sample run keeps one.
    std::array<std::size_t, 4> kept{first_, low_, high_, last_};
    std::sort(kept.begin(), kept.end());
    const auto end = std::unique(kept.begin(), kept.end());
    out.insert(out.end(), kept.begin(), end);
    empty_ = true;
  }

 private:
  bool empty_ = true;
  std::size_t first_ = 0;
  std::size_t low_ = 0;
  std::size_t high_ = 0;
  std::size_t last_ = 0;
  double lowValue_ = 0;
  double highValue_ = 0;
};

}  // namespace

ThinnedCurve ThinnedSamples(const std::vector<long>& times, const std::vector<double>& values, double x0,
                            double x1, std::size_t columns) {
  VL_ASSERT(values.size() == times.size(), "!series fits times");
  const auto later = [](double x, long t) { return x < static_cast<double>(t); };
  const auto earlier = [](long t, double x) { return static_cast<double>(t) < x; };
  // [lo, hi): the samples inside the window.
  const auto lo = static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), x0, earlier) - times.begin());
  const auto hi = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), x1, later) - times.begin());
  ThinnedCurve thinned;
  std::vector<std::size_t>& out = thinned.kept_;
  if (times.empty()) return thinned;
  const std::size_t first = lo > 0 ? lo - 1 : 0;
  // first and end reach one sample beyond each side of the window where such a sample exists; max
  // covers hi below lo when x1 < x0.
  const std::size_t end = std::min(std::max(hi, lo) + 1, times.size());
  const double span = x1 - x0;
  // E.g. 150 samples over 100 columns are all kept (150 ≤ 2 × 100), while 1000 samples are
  // thinned.
  if (hi <= lo || columns == 0 || !(span > 0) || hi - lo <= kThinPassPerColumn * columns) {
    out.resize(end - first);
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = first + k;
    return thinned;
  }
  thinned.crowded_ = true;
  out.reserve(4 * columns + 4);
  if (first < lo) out.push_back(first);
  const double perSecond = static_cast<double>(columns) / span;
  ColumnRun run;
  std::size_t column = 0;
  bool inGap = false;
  for (std::size_t i = lo; i < hi; ++i) {
    const double v = values[i];
    if (std::isnan(v)) {
      run.Flush(out);
      // Only the first NaN of a run is kept, which is enough to break the line.
      if (!inGap) out.push_back(i);
      inGap = true;
      continue;
    }
    inGap = false;
    // A time exactly at x1 would map to column `columns`, so the index is capped at the last
    // column.
    const auto c = std::min(static_cast<std::size_t>((static_cast<double>(times[i]) - x0) * perSecond), columns - 1);
    if (c != column) {
      run.Flush(out);
      column = c;
    }
    run.Add(i, v);
  }
  run.Flush(out);
  if (hi < times.size()) out.push_back(hi);
  return thinned;
}

CurveStrokes CrowdedCurveStrokes(const std::vector<CurvePoint>& points, double penWidth) {
  // Every bar is widened on each side by half the pen, and by at least half a pixel.
  const double half = std::max(penWidth, 1.0) / 2;
  // The points of one column between gaps.
  struct Column {
    double column = 0;  // floor of x
    double xLow = 0;
    double xHigh = 0;
    double yLow = 0;
    double yHigh = 0;
    CurvePoint last;

    void Take(double y) {
      yLow = std::min(yLow, y);
      yHigh = std::max(yHigh, y);
    }
  };
  CurveStrokes out;
  // E.g. with a 3-pixel pen, the points (10.2, 5) and (10.7, 9) in one column give the bar from
  // (8.7, 3.5) to (12.2, 10.5).
  const auto bar = [&out, half](const Column& c) {
    out.bars_.push_back({c.xLow - half, c.yLow - half, c.xHigh + half, c.yHigh + half});
  };
  Column open;
  bool isOpen = false;
  for (const CurvePoint& p : points) {
    if (std::isnan(p.x_) || std::isnan(p.y_)) {
      if (isOpen) bar(open);
      isOpen = false;
      continue;
    }
    const double column = std::floor(p.x_);
    if (isOpen && column == open.column) {
      open.xLow = std::min(open.xLow, p.x_);
      open.xHigh = std::max(open.xHigh, p.x_);
      open.Take(p.y_);
      open.last = p;
      continue;
    }
    Column next{column, p.x_, p.x_, p.y_, p.y_, p};
    if (isOpen) {
      // For neighbouring columns, both bars reach to the middle y of the joining line, which then
      // needs no stroke of its own. A last y of 9 and a next y of 13 extend the older bar to 11
      // and start the new one at 11.
      if (std::abs(column - open.column) <= 1) {
        const double middle = (open.last.y_ + p.y_) / 2;
        open.Take(middle);
        next.Take(middle);
      } else {
        out.segments_.push_back({open.last.x_, open.last.y_, p.x_, p.y_});
      }
      bar(open);
    }
    open = next;
    isOpen = true;
  }
  if (isOpen) bar(open);
  return out;
}

}  // namespace Velmara
