#pragma once
// The period dialog without its window: the period it proposes, the date-time fields as
// text, the conversion to and from seconds since 1970, the refusal of a period that ends
// before it starts, and the dialog's texts.

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/StaticDictInd.hpp"
#include "history/HistoryTime.hpp"

namespace Velmara {

// What the dialog edits.
struct PeriodFields {
  LocalDateTime from_;
  LocalDateTime to_;
  bool periodic_ = false;       // the "Periodic plot update" box
  bool offerPeriodic_ = false;  // the box is shown only when the caller takes the flag
};

// To = now, from = the same clock time seven calendar days earlier, the box unchecked.
// Throws std::range_error when now has no local date-time.
PeriodFields DefaultPeriodFields(std::time_t now, bool offerPeriodic);

// The two periods a button sets at once, both ending now.
enum class PeriodPreset { Last24Hours, Last7Days };

// The fields of a preset: the last 24 hours are 86400 seconds back from now (23 or 25 clock
// hours across a daylight-saving change), the last 7 days the proposed period. The box and
// whether it is offered stay as in `current`.
PeriodFields PresetPeriodFields(PeriodPreset preset, std::time_t now, const PeriodFields& current);

// The local date-time of a moment; std::range_error when it has none.
LocalDateTime LocalDateTimeOf(std::time_t when);

// The same date-time moved by whole calendar days, clock time unchanged.
LocalDateTime AddDays(const LocalDateTime& d, long days);

// "YYYY-MM-DD HH:MM:SS", as the edit fields show a date-time.
std::wstring PeriodFieldText(const LocalDateTime& d);

// A chosen period, seconds since 1970, from_ <= to_.
struct PickedPeriod {
  long from_ = 0;
  long to_ = 0;
  bool periodic_ = false;

  bool operator==(const PickedPeriod&) const = default;
};

inline constexpr const wchar_t* kPeriodUnreadableText =
    L"Please enter a valid date and time (YYYY-MM-DD HH:MM:SS).";
inline constexpr const wchar_t* kPeriodReversedText =
    L"The end of the period must not come before its start.";

// The result of OK: the period, or the message that keeps the dialog open.
struct PeriodCheck {
  std::optional<PickedPeriod> period_;
  std::wstring message_;
};

// Converts both fields (local date-time to seconds with one daylight-saving correction)
// and refuses an end before the start. The flag is kept only when the box is offered.
PeriodCheck CheckPeriod(const PeriodFields& fields);

// The same from the fields' texts: "YYYY-MM-DD HH:MM[:SS]" or whole seconds since 1970;
// an unreadable text keeps the dialog open with kPeriodUnreadableText.
PeriodCheck CheckPeriodTexts(std::string_view fromText, std::string_view toText, bool periodic,
                             bool offerPeriodic);

// The dialog's texts in the current language; the box's text is empty and the box hidden
// when it is not offered.
struct PeriodDialogTexts {
  std::wstring caption_;
  std::wstring ok_;
  std::wstring cancel_;
  std::wstring from_;
  std::wstring to_;
  std::wstring periodic_;
  std::wstring last24Hours_;  // the preset buttons
  std::wstring last7Days_;
  bool periodicVisible_ = false;
};
using Translator = std::function<std::wstring(const StaticDictInd&)>;
PeriodDialogTexts PeriodDialogTextsOf(bool offerPeriodic, const Translator& translate);

}  // namespace Velmara
