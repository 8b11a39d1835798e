/*
 * Maps zoom and pan requests onto sample ranges of a shared time vector and onto window bounds.
 * Keys and the wheel turn into GraphZoomStep values. ZoomAround and PanWindow turn the current
 * window's edges into a new SampleRange through NearestSample. StripWindow makes such a range into
 * the time and value bounds of one strip, and ReadableStep widens axis steps to leave room for
 * their labels.
 */
#include "views/GraphZoom.hpp"

#include <algorithm>
#include <cmath>

#include "base/Assert.hpp"

namespace Velmara {

namespace {

constexpr int kMostZoomOutSteps = 10;
constexpr int kWheelNotch = 120;

// 2^(-1/4) raised to min(steps, 10).
double ZoomOutFactor(int steps) {
  // E.g. 4 steps give 0.5, 10 or more give 2^-2.5 ≈ 0.177, and 0 steps give 1.
  return std::pow(std::pow(2.0, -0.25), std::min(steps, kMostZoomOutSteps));
}

std::size_t Clamp(std::size_t i, std::size_t size) { return std::min(i, size - 1); }

}  // namespace

std::size_t NearestSample(const std::vector<long>& times, double x) {
  VL_ASSERT(!times.empty(), "!times.empty()");
  const auto later = std::upper_bound(times.begin(), times.end(), x,
                                      [](double v, long t) { return v < static_cast<double>(t); });
  if (later == times.end()) return times.size() - 1;
  const auto j = static_cast<std::size_t>(later - times.begin());
  // With times {0, 10, 20}, x = 4 gives index 0 and x = 5 gives 1, so a tie goes to the later
  // sample; an x past either end gives that end.
  if (j > 0 && x - static_cast<double>(times[j - 1]) < static_cast<double>(times[j]) - x)
    return j - 1;
  return j;
}

long SampleTime(const std::vector<long>& times, std::size_t i) {
  VL_ASSERT(!times.empty(), "!times.empty()");
  return times[Clamp(i, times.size())];
}

double SampleValue(const std::vector<double>& values, std::size_t i) {
  VL_ASSERT(!values.empty(), "!values.empty()");
  return values[Clamp(i, values.size())];
}

GraphWindow StripWindow(const std::vector<long>& times, const std::vector<double>& values,
                        std::size_t i0, std::size_t i1) {
  VL_ASSERT(!times.empty() && values.size() == times.size(), "!series fits times");
  // An equal pair is widened by one sample, backward when possible, so the window spans two times.
  if (i0 == i1) {
    if (i0 != 0)
      --i0;
    else
      ++i1;
  }
  i0 = Clamp(i0, times.size());
  i1 = Clamp(i1, times.size());
  GraphWindow w;
  w.x0_ = static_cast<double>(times[i0]);
  w.x1_ = static_cast<double>(times[i1]);
  // min and max let an i0 above i1 still cover the range, with both ends inclusive.
  const auto [low, high] = std::minmax_element(values.begin() + static_cast<std::ptrdiff_t>(std::min(i0, i1)),
                                               values.begin() + static_cast<std::ptrdiff_t>(std::max(i0, i1)) + 1);
  w.y0_ = *low;
  w.y1_ = *high;
  // Each step is a fifth of its span, never below 1 second on the time axis or 0.1 on the value
  // axis.
  w.xStep_ = std::max((w.x1_ - w.x0_) / 5.0, 1.0);
  w.yStep_ = std::max((w.y1_ - w.y0_) / 5.0, 0.1);
  return w;
}

std::optional<SampleRange> ZoomAround(const std::vector<long>& times, double left, double right,
                                      double factor, double pointerTime) {
  if (times.empty() || !(factor > 0)) return std::nullopt;
  const std::size_t last = times.size() - 1;
  const std::size_t e0 = NearestSample(times, left);
  const std::size_t e1 = NearestSample(times, right);
  // Zooming in centres on the pointer, zooming out on the window's middle. With left 0, right 100,
  // factor 2 and the pointer at 60, half is 25 and the new times are 35 to 85.
  const long centre = factor > 1 ? static_cast<long>(pointerTime) : static_cast<long>((left + right) / 2);
  if (e1 == e0 + 1 && factor >= 1) return std::nullopt;  // nothing left to zoom in on
  if (e0 == 0 && e1 == last && factor <= 1) return std::nullopt;  // everything is shown
  const long half = static_cast<long>((right - left) / (2 * factor));
  SampleRange r{NearestSample(times, static_cast<double>(centre - half)),
                NearestSample(times, static_cast<double>(centre + half))};
  // A step that would show the same samples, or one sample, moves by one sample.
  if (r.last_ == r.first_ || (r.first_ == e0 && r.last_ == e1)) {
    if (r.first_ != 0)
      --r.first_;
    else
      ++r.last_;
  }
  r.last_ = std::min(r.last_, last);
  return r;
}

std::optional<SampleRange> PanWindow(const std::vector<long>& times, double left, double right, double shift) {
  if (times.empty() || !(right >= left) || !std::isfinite(shift)) return std::nullopt;
  const double first = static_cast<double>(times.front());
  const double last = static_cast<double>(times.back());
  const double width = right - left;
  if (width >= last - first) return std::nullopt;
  // E.g. times 0 to 1000, a window of 100 to 300 and a shift of 800 clamp to 800, showing 800 to
  // 1000; a second such pan moves less than half a second and returns nothing.
  double to = std::clamp(left + shift, first, last - width);
  if (std::abs(to - left) < 0.5) return std::nullopt;  // at that end already
  SampleRange r{NearestSample(times, to), NearestSample(times, to + width)};
  // A window that collapses to one sample grows forward, or backward at the last sample.
  if (r.last_ == r.first_) {
    if (r.last_ + 1 < times.size())
      ++r.last_;
    else
      --r.first_;
  }
  return r;
}

GraphZoomStep KeyZoom(GraphKey key, int repeat) {
  switch (key) {
    case GraphKey::Zero: return {GraphZoomStep::Kind::Reset, 1};
    case GraphKey::Plus: return {GraphZoomStep::Kind::Around, 2};
    case GraphKey::Minus: return {GraphZoomStep::Kind::Around, ZoomOutFactor(repeat)};
    case GraphKey::Left: return {GraphZoomStep::Kind::Pan, -0.25};
    case GraphKey::Right: return {GraphZoomStep::Kind::Pan, 0.25};
    case GraphKey::Other: break;
  }
  return {};
}

GraphZoomStep WheelZoom(int delta) {
  if (delta <= 0) return {GraphZoomStep::Kind::Around, 2};
  // Only whole notches count: 240 gives 2 steps and a factor of about 0.71, while a delta below
  // 120 gives 0 steps and a factor of 1.
  return {GraphZoomStep::Kind::Around, ZoomOutFactor(delta / kWheelNotch)};
}

double ReadableStep(double step, double span, int pixels, int labelPixels) {
  if (!(step > 0) || !(span > 0) || pixels <= 0 || labelPixels <= 0) return step;
  // E.g. a span of 100 over 500 pixels with 40-pixel labels needs 9.6 per step, so a step of 2
  // doubles to 16; doubling also stops once the step reaches the span.
  const double least = 1.2 * labelPixels * span / pixels;  // in values
  while (step < least && step < span) step *= 2;
  return step;
}

}  // namespace Velmara
