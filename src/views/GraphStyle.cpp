/*
 * Derives a device-specific GraphStyle from the document's graph options and formats single axis
 * labels. StyleOf converts the options' font, colour and line width to pixels at the target dpi
 * and checks the number pattern. GraphNumberText only formats with a pattern that
 * IsGraphNumberPattern accepts, and GraphTimeLabelText formats each line of the date pattern on
 * its own.
 */
#include "views/GraphStyle.hpp"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "history/HistoryTime.hpp"

namespace Velmara {

namespace {

constexpr double kScreenFontScale = 0.63;
constexpr double kPrintFontScale = 0.29;
constexpr double kFontDesignDpi = 96.0;
constexpr double kMillimetresPerInch = 25.4;
constexpr std::int32_t kDefaultFontHeight = 27;

int FontPixels(std::int32_t lfHeight, double dpi, bool printing) {
  // The height is kept in the sign convention of the font dialog; only its size matters here.
  const double height = lfHeight == 0 ? kDefaultFontHeight : std::abs(static_cast<double>(lfHeight));
  // E.g. a height of -27 on a 96 dpi screen gives 27 × 1 × 0.63 = 17.01, truncated to 17 pixels;
  // printed at 600 dpi it gives 27 × 6.25 × 0.29 ≈ 48.9, so 48. A height of 0 counts as 27.
  const double pixels = height * dpi / kFontDesignDpi * (printing ? kPrintFontScale : kScreenFontScale);
  return std::max(1, static_cast<int>(pixels));
}

// Skips every digit at i, however many, and reports whether there were no more than most; zero
// digits pass.
bool ReadDigits(const std::wstring& p, std::size_t& i, std::size_t most) {
  std::size_t n = 0;
  while (i < p.size() && std::iswdigit(p[i])) {
    ++i;
    ++n;
  }
  return n <= most;
}

}  // namespace

GraphColour ColourOf(std::uint32_t rgb) {
  return {(rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, ((rgb >> 16) & 0xFF) / 255.0, 1.0};
}

bool IsGraphNumberPattern(const std::wstring& p) {
  int conversions = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] != L'%') continue;
    ++i;
    if (i < p.size() && p[i] == L'%') continue;
    while (i < p.size() && std::wcschr(L"-+ #0", p[i]) != nullptr && p[i] != 0) ++i;
    if (!ReadDigits(p, i, 2)) return false;
    if (i < p.size() && p[i] == L'.') {
      ++i;
      if (!ReadDigits(p, i, 2)) return false;
    }
    // wcschr also matches the terminating null, so the test against 0 keeps an embedded null from
    // passing as a conversion. A '*' width or an integer conversion such as %d ends up here and
    // fails. "%5.1f °C" passes, while "%5.1f %5.1f" and "100%%" fail on the count.
    if (i >= p.size() || std::wcschr(L"fFeEgGaA", p[i]) == nullptr || p[i] == 0) return false;
    ++conversions;
  }
  return conversions == 1;
}

std::wstring GraphNumberText(const std::wstring& pattern, double value) {
  const std::wstring& checked = IsGraphNumberPattern(pattern) ? pattern : std::wstring(kGraphDefaultNumberPattern);
  // Two-digit widths and precisions keep a number within a few hundred characters.
  std::wstring buffer(512 + checked.size(), L'\0');
  // swprintf returns a negative count when the text does not fit, which becomes an empty label;
  // otherwise the resize drops the unused nulls.
  const int n = std::swprintf(buffer.data(), buffer.size(), checked.c_str(), value);
  if (n < 0) return {};
  buffer.resize(static_cast<std::size_t>(n));
  return buffer;
}

std::wstring GraphTimeLabelText(std::time_t when, const std::wstring& pattern) {
  // Each line of the pattern is formatted alone, so the breaks survive.
  std::wstring text;
  std::size_t start = 0;
  for (;;) {
    const std::size_t brk = pattern.find_first_of(L"\r\n", start);
    // With no break left, the length npos takes the rest of the pattern; "%d.%m\n%H:%M" is
    // formatted as "%d.%m", then the newline, then "%H:%M".
    text += HistoryDateText(when, pattern.substr(start, brk == std::wstring::npos ? brk : brk - start));
    if (brk == std::wstring::npos) return text;
    text += pattern[brk];
    start = brk + 1;
  }
}

GraphStyle StyleOf(const GraphOptions& options, double dpi, bool printing) {
  GraphStyle s;
  s.printing_ = printing;
  const LOGFONTW& lf = options.gLF_.v_;
  s.font_.face_ = lf.FaceName();
  s.font_.pixelHeight_ = FontPixels(lf.lfHeight, dpi, printing);
  // A weight of 0 or less falls back to 400; any other weight is clamped to 100 to 900.
  s.font_.weight_ = lf.lfWeight <= 0 ? 400 : std::clamp(lf.lfWeight, 100, 900);
  s.font_.italic_ = lf.lfItalic != 0;
  s.font_.underline_ = lf.lfUnderline != 0;
  s.font_.strikeOut_ = lf.lfStrikeOut != 0;
  s.colour_ = ColourOf(static_cast<std::uint32_t>(options.gRGB_.v_));
  // Millimetres to pixels: 0.5 mm at 96 dpi is 0.5 × 96 / 25.4 ≈ 1.89 pixels.
  s.curveWidth_ = static_cast<double>(options.gphLTh_.v_) * dpi / kMillimetresPerInch;
  s.timeLabelAngle_ = options.gphDAg_.v_;
  s.timeLabelsRightAligned_ = options.gphDRA_.v_;
  s.autoRightBorder_ = options.gphDRA_.v_;
  s.timeAutoSteps_ = false;
  s.valueAutoSteps_ = options.gphRSp_.v_;
  s.datePattern_ = options.dteFmt_.v_.s_;
  s.numberPattern_ = IsGraphNumberPattern(options.gphNFm_.v_) ? options.gphNFm_.v_ : kGraphDefaultNumberPattern;
  s.regionBackground_ = {0, {1, 1, 0.6, 1}, {1, 1, 0.8, 1}};
  s.axisBackground_ = {90, {0.8, 0.8, 1, 1}, {1, 0.8, 0.8, 1}};
  return s;
}

}  // namespace Velmara
