#pragma once
// The look of a graph computed from the document's graph options, for one device: the
// font, colours, curve width, axis label formats and backgrounds the widget applies.

#include <cstdint>
#include <ctime>
#include <string>

#include "document/GraphOptions.hpp"

namespace Velmara {

// Red, green, blue and alpha from 0 to 1.
struct GraphColour {
  double r_ = 0;
  double g_ = 0;
  double b_ = 0;
  double a_ = 1;

  bool operator==(const GraphColour&) const = default;
};

// A linear gradient over a strip's rectangle; angle in degrees, 0 runs left to right,
// 90 bottom to top.
struct GraphGradient {
  double angle_ = 0;
  GraphColour from_;
  GraphColour to_;

  bool operator==(const GraphGradient&) const = default;
};

struct GraphFont {
  std::wstring face_;
  int pixelHeight_ = 1;  // device pixels
  int weight_ = 400;     // 100 (thin) to 900 (black), 700 bold
  bool italic_ = false;
  bool underline_ = false;
  bool strikeOut_ = false;

  bool operator==(const GraphFont&) const = default;
};

struct GraphStyle {
  bool printing_ = false;
  GraphFont font_;             // every text of the plot
  GraphColour colour_;         // every text and every curve
  double curveWidth_ = 1;      // device pixels
  double timeLabelAngle_ = 0;  // degrees, counterclockwise
  bool timeLabelsRightAligned_ = false;
  bool autoRightBorder_ = false;  // room on the right for right-aligned time labels
  bool timeAutoSteps_ = false;
  bool valueAutoSteps_ = false;
  std::wstring datePattern_;    // strftime-style; line breaks make label lines
  std::wstring numberPattern_;  // printf-style, one floating conversion
  GraphGradient regionBackground_;  // behind the whole strip
  GraphGradient axisBackground_;    // behind the plotting area
};

// The style for a device of dpi dots per inch, on screen or for printing. The font height
// is the options' height taken as pixels of a 96 dpi screen, scaled to the device and by
// 0.63 on screen or 0.29 on paper; the curve width is in millimetres. A number pattern
// that is not exactly one floating conversion is replaced by the default "%5.1f".
GraphStyle StyleOf(const GraphOptions& options, double dpi, bool printing);

// The colour of a 0x00BBGGRR value.
GraphColour ColourOf(std::uint32_t rgb);

inline constexpr const wchar_t* kGraphDefaultNumberPattern = L"%5.1f";

// True when the pattern holds exactly one conversion of a double (flags "-+ #0", width
// and precision of at most two digits, one of "fFeEgGaA") besides literal text and "%%".
bool IsGraphNumberPattern(const std::wstring& pattern);

// A value axis number: the value formatted with a checked pattern.
std::wstring GraphNumberText(const std::wstring& pattern, double value);

// A time axis label: the local date-time of the moment formatted with the pattern, line
// breaks kept. Throws what HistoryDateText throws.
std::wstring GraphTimeLabelText(std::time_t when, const std::wstring& pattern);

}  // namespace Velmara
