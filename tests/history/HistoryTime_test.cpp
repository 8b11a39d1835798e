/*
 * Checks the history time helpers against a fake clock. ParseHistoryTime reads either plain epoch
 * seconds or a local date-time. HistoryDateText and HistoryPeriodText format a time with a
 * %-pattern. HistoryDateFormat's Text must give, in UTF-8, exactly what HistoryDateText gives,
 * including around both clock changes.
 */
#include "history/HistoryTime.hpp"

#include <gtest/gtest.h>

#include "HistoryFakes.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Utf8.hpp"

namespace VL = Velmara;

TEST(HistoryTime, ReadsSecondsAndLocalDateTimes) {
  // The clock is kept alive for the whole test, because the expected seconds of the local-time
  // rows hold only under the offsets noted beside them.
  const VL::Test::RomeClock clock;
  struct Case {
    const char* text;
    std::optional<std::time_t> seconds;
  };
  // Seconds may be left out: 09:05 gives 1299225900, three less than 09:05:03. Impossible dates or
  // hours, unpadded fields, a dangling colon, empty text, a sign, stray letters and a number too
  // big for time_t all give no value.
  const Case cases[] = {
      {"1299225903", 1299225903},
      {"2011-03-04 09:05:03", 1299225903},  // winter: UTC + 1
      {"2011-03-04T09:05", 1299225900},
      {"2011-07-01 12:00:00", 1309514400},  // summer: UTC + 2
      {"2011-03-27 04:00", 1301191200},     // the first summer hour
      {"2012-02-29 00:00", 1330470000},
      {"2011-02-29 00:00", std::nullopt},
      {"2011-13-01 00:00", std::nullopt},
      {"2011-03-04 24:00", std::nullopt},
      {"2011-3-4 9:05", std::nullopt},
      {"2011-03-04 09:05:", std::nullopt},
      {"", std::nullopt},
      {"12a", std::nullopt},
      {"-5", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);

    EXPECT_EQ(VL::ParseHistoryTime(c.text), c.seconds);
  }
}

TEST(HistoryTime, DateTextShowsLineBreaksAsBlanks) {
  const VL::Test::RomeClock clock;
  struct Case {
    const wchar_t* pattern;
    const wchar_t* text;
  };
  // Each CR and each LF turns into one blank, so "\r\n%H%%" gives two blanks, the hour and a
  // literal percent sign. An empty pattern gives empty text.
  const Case cases[] = {
      {L"%Y-%m-%d %H:%M:%S", L"2011-03-04 09:05:03"},
      {L"%d/%m/%Y\n%H:%M", L"04/03/2011 09:05"},
      {L"\r\n%H%%", L"  09%"},
      {L"", L""},
      {L"%p", L"AM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);

    EXPECT_EQ(VL::HistoryDateText(1299225903, c.pattern), c.text);
  }
  // The second time is 3600 seconds later, so 10:05. The newline ending the pattern shows as the
  // blank after each time, which is why two blanks come before "a".
  EXPECT_EQ(VL::HistoryPeriodText(L"Cella", L"da", L"a", 1299225903, 1299229503, L"%H:%M\n"),
            L"Cella da 09:05  a 10:05 ");
  // A field width this large must end in std::length_error rather than in text.
  EXPECT_THROW(VL::HistoryDateText(0, L"%999999Y"), std::length_error);
}

// The CSV's formatter gives HistoryDateText's text in UTF-8 for every second, across the
// spring and autumn clock changes, for times that repeat or go back.
TEST(HistoryTime, DateFormatForManyTimesMatchesTheDateText) {
  const VL::Test::RomeClock clock;
  const std::wstring patterns[] = {L"%Y-%m-%d %H:%M:%S", L"%d/%m/%Y\r%H:%M:%S %Z\n\u00e8", L""};
  std::vector<std::time_t> times;
  // The run goes from 7300 seconds before each change to 7300 after, in steps of 61 seconds so
  // that the seconds field keeps changing. That gives 240 times per change.
  for (const std::time_t change : {std::time_t{1301187600}, std::time_t{1319936400}})  // 2011-03-27, 2011-10-30 01:00 UTC
    for (std::time_t t = change - 7300; t < change + 7300; t += 61) times.push_back(t);
  // After the rising run come the last time again, one second before the spring change, and zero,
  // so the times repeat and go back.
  times.push_back(times.back());
  times.push_back(1301187600 - 1);
  times.push_back(0);

  for (const std::wstring& pattern : patterns) {
    // One formatter per pattern is reused for every time in the list. Mismatches are counted, so a
    // failure reports once per pattern.
    VL::HistoryDateFormat format(pattern);
    int wrong = 0;
    for (const std::time_t t : times)
      if (format.Text(t) != VL::ToUtf8(VL::HistoryDateText(t, pattern))) ++wrong;
    EXPECT_EQ(wrong, 0) << VL::ToUtf8(pattern);
  }
}
