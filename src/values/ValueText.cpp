/*
 * Converts values to and from the texts of views and dialogs, with a days h:mm:ss form for Delay3
 * durations. ValueToText and TextToValue go through the type's own WriteText and ReadText. When
 * dayForm is set and IsDelay3Type holds, a duration is instead formatted by SecondsToDhms, or
 * parsed by ParseDhms into plain seconds before ReadText. Dhms is the single parser behind the
 * three Dhms entry points, which differ only in strictness and in capping.
 */
#include "values/ValueText.hpp"

#include <algorithm>
#include <sstream>

#include "values/RTTRXML.hpp"
#include "values/WireMath.hpp"

namespace Velmara {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view Trim(std::wstring_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Far above the cap even after multiplying by the seconds of a day, far below overflow.
constexpr unsigned long long kPartLimit = 1'000'000'000'000ULL;

// A trimmed part: its number, 0 when empty, nothing when it is not all digits.
std::optional<unsigned long long> PartValue(std::wstring_view part) {
  part = Trim(part);
  unsigned long long n = 0;
  for (wchar_t c : part) {
    if (c < L'0' || c > L'9') return std::nullopt;
    n = n * 10 + static_cast<unsigned long long>(c - L'0');
    // Saturating at every digit keeps n bounded however many digits are typed, so the
    // multiplication by 10 cannot overflow, and neither can the later multiplication up to days.
    if (n > kPartLimit) n = kPartLimit;
  }
  return n;
}

// Splits off the number after the last ":" of rest; without ":" the whole rest.
std::wstring_view TakeLastField(std::wstring_view& rest) {
  // Taking the last colon means that in "1:02:03" the field is "03" and rest keeps "1:02" for the
  // next call.
  const auto colon = rest.rfind(L':');
  if (colon == std::wstring_view::npos) {
    const std::wstring_view all = rest;
    rest = {};
    return all;
  }
  const std::wstring_view field = rest.substr(colon + 1);
  rest = rest.substr(0, colon);
  return field;
}

// strict: a non-numeric part fails instead of counting 0. The total is not capped.
std::optional<long long> Dhms(std::wstring_view text, bool strict) {
  // A blank typed after the seconds must not turn them into days.
  std::wstring_view rest = Trim(text);
  if (strict && rest.empty()) return std::nullopt;

  std::wstring_view days;
  // Only the first blank separates the days. In "2 3:04:05" the days are "2" and "3:04:05" is
  // split by colons; any further blank stays inside a part and makes it non-numeric.
  const auto blank = rest.find_first_of(L" \t");
  if (blank != std::wstring_view::npos) {
    days = rest.substr(0, blank);
    rest = rest.substr(blank + 1);
  }
  const std::wstring_view seconds = TakeLastField(rest);
  const std::wstring_view minutes = TakeLastField(rest);
  const std::wstring_view hours = rest;

  unsigned long long parts[4] = {};
  const std::wstring_view texts[4] = {days, hours, minutes, seconds};
  for (int i = 0; i < 4; ++i) {
    const auto v = PartValue(texts[i]);
    if (!v && strict) return std::nullopt;
    parts[i] = v.value_or(0);
  }
  // For "1 1:01:01" this is ((1 * 24 + 1) * 60 + 1) * 60 + 1 = 90061. With every part at 10^12 the
  // total is about 9.0e16, within long long.
  const unsigned long long total = ((parts[0] * 24 + parts[1]) * 60 + parts[2]) * 60 + parts[3];
  return static_cast<long long>(total);
}

// Totals are never negative, so only the upper bound needs applying.
long Capped(long long total) { return static_cast<long>(std::min<long long>(total, WireMath::kMax24)); }

}  // namespace

bool IsDelay3Type(const RTTypePure& type) {
  return dynamic_cast<const RTTRXML<Delay3>*>(&type) != nullptr ||
         dynamic_cast<const RTP<Delay3>*>(&type) != nullptr;
}

std::wstring ValueToText(const RTTypePure& type, const boost::any& value, bool dayForm) {
  if (dayForm && IsDelay3Type(type)) return SecondsToDhms(static_cast<long>(type.ToDouble(value)));
  std::wostringstream out;
  type.WriteText(out, value);
  return out.str();
}

bool TextToValue(const RTTypePure& type, const std::wstring& text, boost::any& value,
                 bool dayForm) {
  std::wistringstream in;
  if (dayForm && IsDelay3Type(type)) {
    const auto seconds = ParseDhms(text);
    if (!seconds) return false;
    in.str(std::to_wstring(*seconds));
  } else {
    in.str(text);
  }
  // ReadText works on a copy, so a failed read leaves the caller's value as it was.
  boost::any read = value;
  type.ReadText(in, read);
  if (in.fail()) return false;
  // Extraction skips whitespace first, so trailing blanks pass while any other trailing character
  // fails.
  wchar_t extra = 0;
  if (in >> extra) return false;  // "12x" is not 12
  value = std::move(read);
  return true;
}

std::wstring SecondsToDhms(long seconds) {
  unsigned long s = seconds < 0 ? 0 : static_cast<unsigned long>(seconds);
  const unsigned long sec = s % 60;
  std::wstring text = std::to_wstring(sec);
  s /= 60;
  if (s > 0) {
    const unsigned long min = s % 60;
    // Minutes and seconds are padded to two digits only when a larger unit precedes them: 3661
    // gives "1:01:01" and 59 gives "59".
    text = std::to_wstring(min) + L":" + (sec <= 9 ? L"0" : L"") + text;
    s /= 60;
    if (s > 0) {
      const unsigned long h = s % 24;
      text = std::to_wstring(h) + L":" + (min <= 9 ? L"0" : L"") + text;
      s /= 24;
      if (s > 0) text = std::to_wstring(s) + L" " + text;
    }
  }
  return text;
}

// With strict false, Dhms yields a number for every text, so this dereference always has a value.
long DhmsToSeconds(std::wstring_view text) { return Capped(*Dhms(text, false)); }

std::optional<long> ParseDhms(std::wstring_view text) {
  const auto total = Dhms(text, true);
  if (!total) return std::nullopt;
  return Capped(*total);
}

std::optional<long long> ParseDhmsTotal(std::wstring_view text) { return Dhms(text, true); }

}  // namespace Velmara
