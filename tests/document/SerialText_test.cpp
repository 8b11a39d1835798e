/*
 * Tests the line ring behind the serial text. Appends are split at line breaks, each started line
 * gets a time prefix, overlong lines continue on a new line, and the oldest line is dropped once
 * the ring holds kMaxLines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TimeStamp.hpp"
#include "document/SerialText.hpp"

namespace Velmara {
namespace {

// 09:05:03 on the local clock, whatever the zone.
std::time_t LocalTime() {
  // A tm_isdst of -1 lets mktime decide daylight saving, so the stamp formats back as 09:05:03 on
  // the local clock.
  std::tm t{};
  t.tm_year = 111;
  t.tm_mon = 2;
  t.tm_mday = 4;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 3;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

std::vector<std::wstring> Lines(const SerialText& ring) {
  std::vector<std::wstring> out;
  for (std::size_t i = 0; i < ring.Size(); ++i) out.push_back(ring.Line(i));
  return out;
}

struct SplitCase {
  std::vector<std::wstring> appends;
  std::vector<std::wstring> lines;  // without the prefix
};

class SerialTextSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SerialTextSplit, SplitsAtLineBreaksAndPrefixesEveryNewLine) {
  SerialText ring;
  const std::time_t when = LocalTime();

  // All appends share one time, so every line carries the same prefix "09:05:03_ ".
  for (const auto& text : GetParam().appends) ring.Append(text, when);

  std::vector<std::wstring> expected;
  for (const auto& line : GetParam().lines) expected.push_back(L"09:05:03_ " + line);
  EXPECT_EQ(Lines(ring), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SerialTextSplit,
    ::testing::Values(SplitCase{{L"abc"}, {L"abc"}},
                      SplitCase{{L"abc\ndef"}, {L"abc", L"def"}},
                      SplitCase{{L"abc\rdef"}, {L"abc", L"def"}},
                      SplitCase{{L"ab", L"cd"}, {L"abcd"}},
                      SplitCase{{L"ab\n", L"cd"}, {L"ab", L"cd"}},
                      SplitCase{{L"\nTroubleshooting\n"}, {L"", L"Troubleshooting", L""}},
                      SplitCase{{L""}, {}}));

TEST(SerialText, LongLineGoesOnInANewLine) {
  SerialText ring;

  ring.Append(std::wstring(2500, L'x'), LocalTime());

  // The prefix is 10 characters, so a full line of kMaxLineChars holds 990 of text. 2500
  // characters therefore fill two lines and leave 2500 - 1980 = 520 for the third, each line with
  // its own prefix.
  ASSERT_EQ(ring.Size(), 3u);
  EXPECT_EQ(ring.Line(0).size(), SerialText::kMaxLineChars);
  EXPECT_EQ(ring.Line(1).size(), SerialText::kMaxLineChars);
  EXPECT_EQ(ring.Line(2), L"09:05:03_ " + std::wstring(2500 - 2 * 990, L'x'));
  EXPECT_EQ(ring.Line(1).substr(0, 10), L"09:05:03_ ");
}

TEST(SerialText, DropsTheOldestLineOnlyWhenFull) {
  SerialText ring;
  bool droppedWhileFilling = false;
  for (int i = 0; i < 9999; ++i) droppedWhileFilling |= ring.Append(L"line " + std::to_wstring(i) + L"\n", 0);

  const bool dropped = ring.Append(L"last\nnext", 0);

  EXPECT_FALSE(droppedWhileFilling);
  EXPECT_TRUE(dropped);
  ASSERT_EQ(ring.Size(), SerialText::kMaxLines);
  EXPECT_NE(ring.Line(0).find(L"line 1"), std::wstring::npos);
  EXPECT_NE(ring.Line(ring.Size() - 2).find(L"last"), std::wstring::npos);
  EXPECT_NE(ring.Line(ring.Size() - 1).find(L"next"), std::wstring::npos);
}

TEST(SerialText, CountsStartedLinesPastTheLimit) {
  SerialText ring;
  // Started counts the trailing open line too, so 10000 appends of "line\n" give 10001. "more"
  // continues that line and "\na\nb" starts two more, giving 10003, while Size stays at the limit.
  for (int i = 0; i < 10000; ++i) ring.Append(L"line\n", 0);
  const auto before = ring.Started();

  ring.Append(L"more", 0);
  ring.Append(L"\na\nb", 0);

  EXPECT_EQ(before, 10001u);
  EXPECT_EQ(ring.Started(), 10003u);
  EXPECT_EQ(ring.Size(), SerialText::kMaxLines);
}

}  // namespace
}  // namespace Velmara
