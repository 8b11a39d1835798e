/*
 * Tests the text side of values: each type's ReadText and its failures, the day form "days
 * h:mm:ss" through SecondsToDhms, DhmsToSeconds, ParseDhms and ParseDhmsTotal, and ValueToText and
 * TextToValue, which use the day form only for Delay3 when asked and keep the value on bad text.
 */
#include "values/ValueText.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "values/RTP.hpp"
#include "values/RTTRXML.hpp"

namespace VL = Velmara;

namespace {

const VL::RTP<VL::Temper> kTemper;
const VL::RTP<VL::Humidity> kHumidity;
const VL::RTP<VL::UInt16Measure> kUInt16;
const VL::RTP<VL::CharOne> kCharOne;
const VL::RTP<VL::Delay3> kDelay3;
const VL::RTP<VL::Dy3> kDy3;
const VL::RTP<bool> kBool;
const VL::RTP<int> kInt;
// A range over the whole 24-bit Delay3 code, to show that the day form follows the value class
// whether or not the type is a range.
const VL::RTTRXML<VL::Delay3> kDelay3Range(VL::Delay3(0), VL::Delay3(16777215), VL::Delay3(0));

struct ReadCase {
  const VL::RTTypePure& type;
  const wchar_t* text;
  double value;  // after the read
};

// Each starts from the type's zero value.
const ReadCase kReads[] = {
    {kTemper, L"21.46", 21.5},       {kTemper, L"-273.2", -273.2}, {kHumidity, L"55.55", 55.6},
    {kUInt16, L"123.9", 123.0},      {kCharOne, L"300", 44.0},     {kDelay3, L"90061", 90061.0},
    {kDy3, L"20000000", 16777215.0}, {kBool, L"1", 1.0},           {kInt, L"-42", -42.0},
};

}  // namespace

TEST(ValueText, ReadTextEncodesTheNumberRead) {
  for (const ReadCase& c : kReads) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    std::wistringstream in(c.text);
    boost::any value = c.type.NewValue();

    c.type.ReadText(in, value);

    EXPECT_FALSE(in.fail());
    // Reads convert like the constructors: 21.46 rounds to 21.5, 300 keeps its low byte 44, 123.9
    // truncates to 123 and 20000000 clamps to 16777215.
    EXPECT_EQ(c.type.ToDouble(value), c.value);
  }
}

TEST(ValueText, FailedReadLeavesTheValueAndSetsTheStream) {
  const struct {
    const VL::RTTypePure& type;
    boost::any before;
    const wchar_t* text;
  } cases[] = {
      {kTemper, VL::Temper(20.0), L"warm"},
      {kTemper, VL::Temper(20.0), L"1e999"},
      {kCharOne, VL::CharOne(7), L""},
      {kDelay3, VL::Delay3(60), L"x5"},
      {kBool, true, L"2"},
      {kInt, 5, L"99999999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    std::wistringstream in(c.text);
    boost::any value = c.before;

    c.type.ReadText(in, value);

    // "1e999" overflows a double and "99999999999" an int, "2" is no bool and "" holds no number;
    // each sets failbit.
    EXPECT_TRUE(in.fail());
    // boost::any has no equality, so values are compared through their bytes.
    EXPECT_EQ(c.type.ToBytes(value), c.type.ToBytes(c.before));
  }
}

TEST(ValueText, SecondsToDhmsDropsLeadingZeroParts) {
  const struct {
    long seconds;
    const wchar_t* text;
  } cases[] = {
      {0, L"0"},
      {59, L"59"},
      {60, L"1:00"},
      {605, L"10:05"},
      {3661, L"1:01:01"},
      {36000, L"10:00:00"},
      {90061, L"1 1:01:01"},
      {86400, L"1 0:00:00"},
      {16777215, L"194 4:20:15"},
      {-5, L"0"},
  };
  for (const auto& c : cases) {
    // 90061 is 86400 + 3661, one day and 1:01:01; 16777215 is 194 days plus 15615 s, that is
    // 4:20:15. Minutes and seconds take two digits once a larger part shows, hours after the days
    // do not, and a negative count reads "0".
    EXPECT_EQ(VL::SecondsToDhms(c.seconds), c.text) << c.seconds;
  }
}

TEST(ValueText, DhmsToSecondsReadsEachPartAndCaps) {
  const struct {
    const wchar_t* text;
    long seconds;
  } cases[] = {
      {L"1 1:01:01", 90061},
      {L"90", 90},
      {L"2:", 120},
      {L"999 0:00:00", 16777215},
      {L"1:00", 60},
      {L"1  1:01:01", 90061},
      {L"", 0},
      {L"abc", 0},
      {L"1:x:05", 3605},
      {L"90 ", 90},  // a trailing blank does not make days of the seconds
      {L"99999999999999999999999", 16777215},
  };
  for (const auto& c : cases) {
    // "2:" reads as two minutes with no seconds, a part that is not a number counts as 0 ("1:x:05"
    // is 3605), empty or wordy text is 0, and totals above 16777215 are capped.
    EXPECT_EQ(VL::DhmsToSeconds(c.text), c.seconds) << testing::PrintToString(std::wstring(c.text));
  }
}

TEST(ValueText, ParseDhmsRefusesBlankTextAndNonNumericParts) {
  EXPECT_EQ(VL::ParseDhms(L"1 1:01:01"), 90061);
  EXPECT_EQ(VL::ParseDhms(L"2:"), 120);

  EXPECT_EQ(VL::ParseDhms(L"   "), std::nullopt);
  EXPECT_EQ(VL::ParseDhms(L"1:x:05"), std::nullopt);
  // ParseDhms refuses what DhmsToSeconds quietly reads as zero, and a minus sign.
  EXPECT_EQ(VL::ParseDhms(L"-5"), std::nullopt);
}

TEST(ValueText, ParseDhmsTotalKeepsWhatTheCapWouldCut) {
  // 999 days is 86313600 s, kept whole by ParseDhmsTotal while ParseDhms caps it.
  EXPECT_EQ(VL::ParseDhmsTotal(L"999 0:00:00"), 999LL * 86400);
  EXPECT_EQ(VL::ParseDhms(L"999 0:00:00"), 16777215);
  EXPECT_EQ(VL::ParseDhmsTotal(L"1 1:01:01"), 90061);
  EXPECT_EQ(VL::ParseDhmsTotal(L"1:x:05"), std::nullopt);
}

TEST(ValueText, DayFormShowsOnlyDelay3AsDhms) {
  const boost::any delay = VL::Delay3(90061);
  const boost::any count = VL::Dy3(90061);

  EXPECT_EQ(VL::ValueToText(kDelay3Range, delay, true), L"1 1:01:01");
  EXPECT_EQ(VL::ValueToText(kDelay3, delay, true), L"1 1:01:01");
  EXPECT_EQ(VL::ValueToText(kDelay3Range, delay, false), L"90061");
  // Dy3 holds the same number yet stays plain even with the day form asked.
  EXPECT_EQ(VL::ValueToText(kDy3, count, true), L"90061");
  EXPECT_EQ(VL::ValueToText(kTemper, boost::any(VL::Temper(-3.0)), true), L"-3");
}

TEST(ValueText, TextToValueReadsDayFormForDelay3) {
  boost::any delay = VL::Delay3(0);
  boost::any count = VL::Dy3(0);

  EXPECT_TRUE(VL::TextToValue(kDelay3Range, L"1 1:01:01", delay, true));
  // Dy3 never reads the day form, and "1:00" is no plain number, so the read fails and the count
  // stays 0.
  EXPECT_FALSE(VL::TextToValue(kDy3, L"1:00", count, true));

  EXPECT_EQ(boost::any_cast<VL::Delay3>(delay), VL::Delay3(90061));
  EXPECT_EQ(boost::any_cast<VL::Dy3>(count), VL::Dy3(0));
}

TEST(ValueText, TextToValueFailsAndKeepsTheValueOnBadText) {
  const struct {
    const VL::RTTypePure& type;
    const wchar_t* text;
    bool dayForm;
  } cases[] = {
      {kTemper, L"abc", false},  {kTemper, L"12x", false},      {kTemper, L"", false},
      {kDelay3Range, L"", true}, {kDelay3Range, L"1:zz", true}, {kDelay3Range, L"1:00", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    boost::any value = c.type.NewValue();
    const VL::VUC before = c.type.ToBytes(value);

    // Trailing junk ("12x"), empty text, an unreadable day part and "1:00" without the day form
    // all fail.
    const bool ok = VL::TextToValue(c.type, c.text, value, c.dayForm);

    EXPECT_FALSE(ok);
    EXPECT_EQ(c.type.ToBytes(value), before);
  }
}

TEST(ValueText, TextToValueAcceptsSurroundingBlanks) {
  boost::any value = VL::Temper(0.0);

  // Blanks on both sides of the number are skipped.
  const bool ok = VL::TextToValue(kTemper, L" 21.5 ", value, false);

  EXPECT_TRUE(ok);
  EXPECT_EQ(boost::any_cast<VL::Temper>(value), VL::Temper(21.5));
}
