#pragma once
// Times of the history: local date texts, period titles and local date-times as seconds.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmara {

// A date and time on the local clock, as the period dialog edits it.
struct LocalDateTime {
  int year_ = 1970;
  int month_ = 1;  // 1..12
  int day_ = 1;    // 1..31
  int hour_ = 0;
  int minute_ = 0;
  int second_ = 0;
};

// The local date-time of the moment formatted with a strftime-style pattern in which every
// line feed and carriage return is first replaced by a blank. Throws std::range_error when
// the moment has no local date-time and std::length_error when the text would pass 4096
// characters plus four per pattern character (a pattern can ask for huge field widths).
std::wstring HistoryDateText(std::time_t when, const std::wstring& pattern);

// HistoryDateText in UTF-8 for many times in a row, as the history CSV needs it: the
// pattern is prepared once, the text of the last second is kept, and the local date of an
// hour is worked out once for all its seconds.
class HistoryDateFormat {
 public:
  explicit HistoryDateFormat(const std::wstring& pattern);
  // Valid until the next call. Throws as HistoryDateText does.
  std::string_view Text(std::time_t when);

 private:
  std::string format_;  // the pattern in UTF-8, line breaks blanked, one blank added
  std::string text_;
  std::vector<char> buffer_;
  std::time_t last_ = 0;
  bool haveLast_ = false;
  std::time_t hourStart_ = 0;  // the local hour of hourTm_, as seconds since 1970
  std::tm hourTm_{};
  bool haveHour_ = false;
};

// name " " fromWord " " date text of from " " toWord " " date text of to: the title of a
// period in the graph and in the workbook.
std::wstring HistoryPeriodText(const std::wstring& name, const std::wstring& fromWord,
                               const std::wstring& toWord, std::time_t from, std::time_t to,
                               const std::wstring& pattern);

// "YYYY-MM-DD HH:MM:SS" on the local clock.
std::wstring HistoryStampText(std::time_t when);

// Seconds since 1970 UTC of a local date-time: a = seconds from the local date-time of time
// 0 to d, b = the same for the local date-time of the moment a, result 2a - b. The second
// step corrects one daylight-saving difference between 1970 and d. Fields are not checked.
std::time_t HistoryLocalToSeconds(const LocalDateTime& d);

// A period bound typed by a user: whole seconds since 1970, or a local date-time
// "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS" (a 'T' may stand for the blank). Empty when
// the text is neither or names no valid calendar date.
std::optional<std::time_t> ParseHistoryTime(std::string_view text);

// Days from 1970-01-01 to a proleptic Gregorian date (month 1..12).
long long DaysFromCivil(long long y, long long m, long long d);

}  // namespace Velmara
