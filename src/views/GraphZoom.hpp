#pragma once
// Which samples the strips of a graph show: nearest sample, zoom steps, reset, and the
// zoom factors of the keys and the mouse wheel. Times are seconds after the period start,
// ascending, one per sample; every strip shares them.

#include <cstddef>
#include <optional>
#include <vector>

namespace Velmara {

// The sample nearest to time x: the first sample later than x, or its predecessor when
// that one is strictly nearer, so a time exactly halfway picks the later sample; the last
// sample when none is later. times must not be empty.
std::size_t NearestSample(const std::vector<long>& times, double x);

// A sample's time or value with the index clamped to the last sample (not empty).
long SampleTime(const std::vector<long>& times, std::size_t i);
double SampleValue(const std::vector<double>& values, std::size_t i);

// What one strip shows: its rectangle in (seconds after the period start, value) and the
// grid steps of its time and value axes.
struct GraphWindow {
  double x0_ = 0;
  double x1_ = 0;
  double y0_ = 0;
  double y1_ = 0;
  double xStep_ = 1;
  double yStep_ = 0.1;

  bool operator==(const GraphWindow&) const = default;
};

// The window of one strip for samples i0 to i1 (clamped to the last sample). i0 = i1 is
// widened by one sample: i0 moves back unless it is the first, else i1 moves on. Time step
// max(width / 5, 1), value step max(height / 5, 0.1).
GraphWindow StripWindow(const std::vector<long>& times, const std::vector<double>& values,
                        std::size_t i0, std::size_t i1);

struct SampleRange {
  std::size_t first_ = 0;
  std::size_t last_ = 0;

  bool operator==(const SampleRange&) const = default;
};

// One zoom step of the time window [left, right] by factor (above 1 zooms in, centred on
// pointerTime, the time under the last left-button press; otherwise centred on the
// window's middle). Empty when refused: zooming in on two neighbouring samples, or zooming
// out when every sample is already shown. The samples to show otherwise; apply them with
// ZoomToSamples so every strip keeps the same window.
std::optional<SampleRange> ZoomAround(const std::vector<long>& times, double left, double right,
                                      double factor, double pointerTime);

// The samples shown after the time window [left, right] is moved by shift seconds (later
// for shift above 0), kept inside the samples' span: a window at an end moves no further.
// Empty when nothing would move: no samples, every sample shown, or already at that end.
std::optional<SampleRange> PanWindow(const std::vector<long>& times, double left, double right, double shift);

// What a key press or a wheel turn asks of the graph.
struct GraphZoomStep {
  enum class Kind { None, Reset, Around, Pan };
  Kind kind_ = Kind::None;
  double factor_ = 1;  // Pan: the shift as a share of the window's width

  bool operator==(const GraphZoomStep&) const = default;
};

// The keys the graph answers: "0" resets, plus zooms in, minus zooms out, the left and
// right arrows move the window.
enum class GraphKey { Zero, Plus, Minus, Left, Right, Other };

// Plus: factor 2. Minus: (2^(-1/4))^min(repeat, 10). Left and Right: a quarter of the
// window earlier or later.
GraphZoomStep KeyZoom(GraphKey key, int repeat);
// delta <= 0: factor 2; above: (2^(-1/4))^min(delta / 120, 10), so less than one notch
// gives factor 1.
GraphZoomStep WheelZoom(int delta);

// The step between labelled values of a strip: the grid step, doubled until two labels
// stand at least 1.2 label heights apart on the strip's pixels (a low strip would pile
// six labels on each other); unchanged when any measure is missing.
double ReadableStep(double step, double span, int pixels, int labelPixels);

}  // namespace Velmara
