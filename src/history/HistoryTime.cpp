/*
 * Turns moments into local date texts and typed local date-times back into seconds since 1970.
 * HistoryDateText and HistoryDateFormat::Text both take the local fields from localtime_r through
 * LocalOf, then format them with a pattern that has its line breaks blanked and one blank added,
 * growing the buffer up to a cap. HistoryDateFormat also keeps the last text and the fields of the
 * current local hour between calls. HistoryLocalToSeconds reads fields as UTC through
 * DaysFromCivil and corrects them by the local offset; ParseHistoryTime checks the text and the
 * calendar before calling it.
 */
#include "history/HistoryTime.hpp"

#include <algorithm>
#include <charconv>
#include <cwchar>
#include <stdexcept>
#include <vector>

#include "base/Utf8.hpp"

namespace Velmara {

namespace {

constexpr std::size_t kMaxDateText = 4096;

// The fields read as if they were UTC.
long long FieldSeconds(long long year, long long month, long long day, long long hour,
                       long long minute, long long second) {
  // Example: 1970-01-02 00:00:01 gives DaysFromCivil 1, so 86400 + 1 = 86401.
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

long long FieldSeconds(const std::tm& tm) {
  return FieldSeconds(tm.tm_year + 1900LL, tm.tm_mon + 1LL, tm.tm_mday, tm.tm_hour, tm.tm_min,
                      tm.tm_sec);
}

std::tm LocalOf(std::time_t when) {
  std::tm tm{};
  if (::localtime_r(&when, &tm) == nullptr)
    throw std::range_error("a time without a local date: " + std::to_string(when));
  return tm;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Reads exactly `width` digits.
bool Fixed(std::string_view text, std::size_t at, std::size_t width, int& out) {
  if (at + width > text.size()) return false;
  for (std::size_t i = at; i < at + width; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  std::from_chars(text.data() + at, text.data() + at + width, out);
  return true;
}

}  // namespace

// Counts years from March, so a leap day falls at the end of its year; 400-year eras of 146097
// days keep negative years right. Example: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306, doe
// 135080, and 4 * 146097 + 135080 - 719468 = 0.
long long DaysFromCivil(long long y, long long m, long long d) {
  y -= m <= 2;
  // Rounds toward minus infinity for years before 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::wstring HistoryDateText(std::time_t when, const std::wstring& pattern) {
  const std::tm tm = LocalOf(when);
  std::wstring format = pattern;
  for (wchar_t& c : format)
    if (c == L'\n' || c == L'\r') c = L' ';
  // The trailing blank tells an empty result from a buffer too small.
  format += L' ';
  // The buffer starts at 64 plus four per pattern character and doubles up to this cap, so a
  // pattern asking for huge field widths ends in an exception rather than an endless loop.
  const std::size_t most = kMaxDateText + 4 * format.size();
  std::vector<wchar_t> buffer(64 + 4 * format.size());
  for (;;) {
    const std::size_t n = std::wcsftime(buffer.data(), buffer.size(), format.c_str(), &tm);
    // n - 1 drops the added blank; an empty date text still gives n = 1 here.
    if (n > 0) return std::wstring(buffer.data(), n - 1);
    if (buffer.size() >= most)
      throw std::length_error("the date format gives a text too long to show");
    buffer.resize(std::min(most, buffer.size() * 2));
  }
}

HistoryDateFormat::HistoryDateFormat(const std::wstring& pattern) {
  std::wstring format = pattern;
  for (wchar_t& c : format)
    if (c == L'\n' || c == L'\r') c = L' ';
  // The trailing blank tells an empty result from a buffer too small.
  format_ = ToUtf8(format) + ' ';
  buffer_.resize(64 + 4 * format_.size());
}

std::string_view HistoryDateFormat::Text(std::time_t when) {
  // A repeated second returns the kept text without converting or formatting again.
  if (haveLast_ && when == last_) return text_;
  std::tm tm{};
  // Offsets change only at the start of a local hour, so the hour's other seconds share
  // its date.
  if (haveHour_ && when >= hourStart_ && when - hourStart_ < 3600) {
    tm = hourTm_;
    // Example: with hourStart_ 3600 and when 3725, minute 2 and second 5 replace the kept fields.
    tm.tm_min = static_cast<int>((when - hourStart_) / 60);
    tm.tm_sec = static_cast<int>((when - hourStart_) % 60);
  } else {
    tm = LocalOf(when);
    hourTm_ = tm;
    // hourStart_ is the moment of the hour's minute 0 second 0, taken from the local fields.
    hourStart_ = when - (tm.tm_min * 60 + tm.tm_sec);
    haveHour_ = tm.tm_sec < 60;  // a leap second's hour is not reused
  }
  const std::size_t most = kMaxDateText + 4 * format_.size();
  for (;;) {
    const std::size_t n = std::strftime(buffer_.data(), buffer_.size(), format_.c_str(), &tm);
    if (n > 0) {
      text_.assign(buffer_.data(), n - 1);
      break;
    }
    if (buffer_.size() >= most) throw std::length_error("the date format gives a text too long to show");
    buffer_.resize(std::min(most, buffer_.size() * 2));
  }
  last_ = when;
  haveLast_ = true;
  return text_;
}

std::wstring HistoryPeriodText(const std::wstring& name, const std::wstring& fromWord,
                               const std::wstring& toWord, std::time_t from, std::time_t to,
                               const std::wstring& pattern) {
  return name + L" " + fromWord + L" " + HistoryDateText(from, pattern) + L" " + toWord + L" " +
         HistoryDateText(to, pattern);
}

std::wstring HistoryStampText(std::time_t when) {
  return HistoryDateText(when, L"%Y-%m-%d %H:%M:%S");
}

std::time_t HistoryLocalToSeconds(const LocalDateTime& d) {
  // epoch is the local wall-clock time of moment 0 read as UTC, that is, the offset in effect in
  // 1970.
  const long long epoch = FieldSeconds(LocalOf(0));
  const long long a =
      FieldSeconds(d.year_, d.month_, d.day_, d.hour_, d.minute_, d.second_) - epoch;
  const long long b = FieldSeconds(LocalOf(static_cast<std::time_t>(a))) - epoch;
  // Example: at UTC+1 in 1970 and UTC+2 on the date of d, with T the fields of d read as UTC: a =
  // T - 3600, b = T - 3600 + 7200 - 3600 = T, and 2a - b = T - 7200, the UTC moment of d.
  return static_cast<std::time_t>(2 * a - b);
}

std::optional<std::time_t> ParseHistoryTime(std::string_view text) {
  // All digits: whole seconds; a number too large for long long fails in from_chars and gives
  // empty.
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos) {
    long long seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return static_cast<std::time_t>(seconds);
  }
  // YYYY-MM-DD HH:MM[:SS]
  LocalDateTime d;
  // Only "YYYY-MM-DD HH:MM" (16) or with ":SS" (19); second_ stays 0 for the short form.
  if (text.size() != 16 && text.size() != 19) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') || text[13] != ':')
    return std::nullopt;
  if (!Fixed(text, 0, 4, d.year_) || !Fixed(text, 5, 2, d.month_) || !Fixed(text, 8, 2, d.day_) ||
      !Fixed(text, 11, 2, d.hour_) || !Fixed(text, 14, 2, d.minute_))
    return std::nullopt;
  if (text.size() == 19 && (text[16] != ':' || !Fixed(text, 17, 2, d.second_))) return std::nullopt;
  // DaysIn rejects dates such as 2023-02-29 and 04-31; years below 1 are refused.
  if (d.year_ < 1 || d.month_ < 1 || d.month_ > 12 || d.day_ < 1 ||
      d.day_ > DaysIn(d.year_, d.month_) || d.hour_ > 23 || d.minute_ > 59 || d.second_ > 59)
    return std::nullopt;
  try {
    return HistoryLocalToSeconds(d);
  } catch (const std::range_error&) {
    return std::nullopt;
  }
}

}  // namespace Velmara
