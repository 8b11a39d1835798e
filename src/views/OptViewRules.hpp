#pragma once
// The options view's arithmetic: its 28 columns, the value texts of one instrument's
// options and due times, layout and print pagination.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/StaticDictInd.hpp"
#include "network/DocSignal.hpp"
#include "views/TableLayout.hpp"

namespace Velmara {

class Node;

struct OptColumn {
  int position_;
  const StaticDictInd* header_;
};

inline constexpr std::size_t kOptColumns = 28;
inline constexpr int kOptWidthPosition = 4100;

// The columns in display order.
const std::array<OptColumn, kOptColumns>& OptColumns();

struct OptLayout {
  int pitch_ = 0;
  std::array<int, kOptColumns> anchors_{};
  int width_ = 0;  // of the whole table
  bool operator==(const OptLayout&) const = default;
};

// The column anchors for the font. widest: the widest text of each column (its header and
// its values), 0.1 mm; a column starts one "X" after the widest text of the one before it
// when its own anchor would let the two overlap (long headers of some languages).
OptLayout OptLayoutOf(const TextMeasure& measure, const std::array<int, kOptColumns>& widest = {});
Extent OptScrollExtent(const OptLayout& layout, std::size_t instruments);
Extent OptScrollExtent(const TextMeasure& measure, std::size_t instruments);

// How the view writes values: the document's interval display and graph date format.
struct OptDisplay {
  bool dhms_ = true;
  std::wstring dateFormat_ = L"%Y-%m-%d %H:%M:%S";
  bool operator==(const OptDisplay&) const = default;
};

// Which texts the view keeps between paints a document signal makes stale: one
// instrument's row after its reception, registration, plot or edit; everything after a
// change of language, font, interval display or of the instruments themselves.
enum class OptStale { Nothing, Row, All };
OptStale OptStaleFor(DocSignal signal, int address);

// The texts of CTW_on and CTW_off.
std::wstring OnOffText(bool on);
// Days h:mm:ss or plain seconds.
std::wstring IntervalText(long seconds, bool dhms);
// Seconds as days to three decimals: 604800 gives "7", 300 gives "0.003".
std::wstring DaysText(long seconds);
// The local date-time in the date format, line breaks of the format taken as blanks;
// "***" for a time the platform cannot show.
std::wstring TimeText(long when, const std::wstring& dateFormat);

std::array<std::wstring, kOptColumns> OptHeader();
std::array<std::wstring, kOptColumns> OptRowTexts(int address, const Node& node, const OptDisplay& display);

}  // namespace Velmara
