#pragma once
// An instrument's row as the status view shows it: four texts and their colours by link
// and alarm state. Plain values, so that the status view and the remote status (src/http)
// show the same row.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Velmara {

class Node;

struct Rgb {
  std::uint8_t r_ = 0;
  std::uint8_t g_ = 0;
  std::uint8_t b_ = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kGrey{128, 128, 128};
inline constexpr Rgb kYellow{224, 224, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kDarkGreen{0, 128, 0};

// The header texts in the current language, one per column.
std::array<std::wstring, 4> StsHeader();

struct StsRow {
  int address_ = 0;
  std::array<std::wstring, 4> texts_;  // name, link, alarm, status
  std::array<Rgb, 4> colours_;
};

// "3 - text" for a code other than 0, the text alone for 0.
std::wstring AlarmCellText(int code, const std::wstring& alarmText);

// One chosen parameter: its label and its value text, none while not received.
struct StatusItem {
  std::wstring label_;
  std::optional<std::wstring> value_;
};
// "label: value - label: ***".
std::wstring StatusCellText(const std::vector<StatusItem>& items);

// Colours of the four cells for a link state (any int, as stored) and alarm code. The
// status cell is grey whenever the link is not up: its values are old or missing.
std::array<Rgb, 4> StsColours(int link, int alarmCode, Rgb textColour);

// The row of one instrument; `dayForm` shows durations as days h:mm:ss. The link text of a
// state outside 0..5 throws std::invalid_argument.
StsRow StsRowOf(int address, const Node& node, bool dayForm, Rgb textColour);

}  // namespace Velmara
