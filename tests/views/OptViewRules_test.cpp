/*
 * Checks the text and layout rules of the options table. These cover interval, day and time
 * formatting, the texts of one row, the header, the column anchors and scroll extent, and which
 * rows a document signal makes stale. Texts come from the catalogue set up by ViewsCatalogue,
 * where a label reads as a language tag followed by its key. Layout comes from a font measure and,
 * optionally, the widest text of each column, which can push later columns right.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "ViewsFixture.hpp"
#include "network/Node.hpp"
#include "views/OptViewRules.hpp"

namespace Velmara {
namespace {

struct IntervalCase {
  long seconds;
  bool dhms;
  const wchar_t* expected;
};

class OptIntervalTable : public ::testing::TestWithParam<IntervalCase> {};

// With dhms set, seconds show as days then h:mm:ss, leaving out empty leading parts: 90061 is 1
// day, 1 h, 1 min and 1 s, 300 is 5:00, and 59 stays 59. Without it, the plain seconds are shown.
TEST_P(OptIntervalTable, ShowsDaysAndTimeOrSeconds) {
  EXPECT_EQ(IntervalText(GetParam().seconds, GetParam().dhms), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, OptIntervalTable,
                         ::testing::Values(IntervalCase{90061, true, L"1 1:01:01"}, IntervalCase{90061, false, L"90061"},
                                           IntervalCase{59, true, L"59"}, IntervalCase{3600, true, L"1:00:00"},
                                           IntervalCase{300, true, L"5:00"}, IntervalCase{0, false, L"0"}));

struct DaysCase {
  long seconds;
  const wchar_t* expected;
};

class OptDaysTable : public ::testing::TestWithParam<DaysCase> {};

// Seconds are divided by 86400 and rounded to three decimals, with trailing zeros dropped. So 300
// gives 0.00347, shown as 0.003; 43 gives 0.000498, shown as 0; and 44 gives 0.000509, shown as
// 0.001.
TEST_P(OptDaysTable, ShowsDaysRoundedToThousandths) { EXPECT_EQ(DaysText(GetParam().seconds), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Cases, OptDaysTable,
                         ::testing::Values(DaysCase{604800, L"7"}, DaysCase{86400, L"1"}, DaysCase{300, L"0.003"},
                                           DaysCase{129600, L"1.5"}, DaysCase{43, L"0"}, DaysCase{44, L"0.001"},
                                           DaysCase{0, L"0"}));

struct TimeCase {
  long when;
  const wchar_t* format;
  const wchar_t* expected;
};

class OptTimeTable : public Test::ViewsCatalogue, public ::testing::WithParamInterface<TimeCase> {};

// Each line break becomes a blank, so \r\n gives two blanks. An empty format gives an empty text,
// and a time that cannot be shown gives ***.
TEST_P(OptTimeTable, UsesTheDateFormatWithBlanksForLineBreaks) {
  EXPECT_EQ(TimeText(GetParam().when, GetParam().format), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptTimeTable,
    ::testing::Values(TimeCase{0, L"%Y-%m-%d %H:%M:%S", L"1970-01-01 00:00:00"},
                      TimeCase{0, L"%d/%m/%Y\n%H:%M", L"01/01/1970 00:00"},
                      TimeCase{1700000000, L"%Y\r\n%m", L"2023  11"},
                      TimeCase{1700000000, L"", L""},
                      TimeCase{std::numeric_limits<long>::max(), L"%Y", L"***"}));

class OptViewRules : public Test::ViewsCatalogue {};

TEST_F(OptViewRules, RowShowsEveryOptionInColumnOrder) {
  Node node(L"K632B1");
  NodeOpt opt = node.Opt();
  opt.nm_ = L"Store 12";
  opt.act_ = false;
  opt.xs_ = 90061;
  opt.ps_ = 300;
  node.SetOpt(opt);
  node.St().xn_ = 60;

  // The second argument holds the dhms flag and the time format. Interval columns such as 6 and 14
  // change with the flag, while the days in column 24 read the same either way.
  const auto dhms = OptRowTexts(12, node, {true, L"%H:%M:%S"});
  const auto plain = OptRowTexts(12, node, {false, L"%H:%M:%S"});

  EXPECT_EQ(dhms[0], L"12");
  EXPECT_EQ(dhms[1], L"K632B1");
  EXPECT_EQ(dhms[2], L"Store 12");
  // With act_ false the off label is shown; labels carry the EN tag here and the IT tag after the
  // language switch in the header test.
  EXPECT_EQ(dhms[3], L"EN CTW_off");
  EXPECT_EQ(dhms[4], L"EN CTW_on");
  EXPECT_EQ(dhms[6], L"1 1:01:01");
  EXPECT_EQ(plain[6], L"90061");
  // Column 7 shows xn_, 60 s, through the %H:%M:%S format.
  EXPECT_EQ(dhms[7], L"00:01:00");
  EXPECT_EQ(dhms[11], L"00:00:00");
  EXPECT_EQ(dhms[14], L"1:00:00");
  EXPECT_EQ(plain[14], L"3600");
  EXPECT_EQ(dhms[23], L"EN CTW_off");
  EXPECT_EQ(dhms[24], L"0.003");
  EXPECT_EQ(plain[24], L"0.003");
  EXPECT_EQ(dhms[26], L"1:00:00");
  EXPECT_EQ(dhms[27], L"EN CTW_on");
}

TEST_F(OptViewRules, HeaderReusesLabelsAndFollowsTheLanguage) {
  SetCurrentLanguage(1);

  // Columns 5 and 9 share one label.
  const auto header = OptHeader();

  EXPECT_EQ(header[0], L"IT CTW_Add");
  EXPECT_EQ(header[5], L"IT CTW_At_startup");
  EXPECT_EQ(header[9], L"IT CTW_At_startup");
  EXPECT_EQ(header[14], L"IT CTW_Reading_interval");
  EXPECT_EQ(header[18], L"IT CTW_Registration_interval");
  EXPECT_EQ(header[27], L"IT CTW_Lost_Link_Alarm");
}

TEST(OptViewLayout, AnchorsSpreadWithTheFontAndWidthEndsAt4100) {
  const OptLayout small = OptLayoutOf({20, 30});
  const OptLayout large = OptLayoutOf({40, 60});

  // The row pitch is -34 for a font 30 high, and every anchor doubles when the font doubles:
  // column 27 goes from 4680 to 9360.
  EXPECT_EQ(small.pitch_, -34);
  EXPECT_EQ(small.anchors_[0], 24);
  EXPECT_EQ(small.anchors_[27], 4680);
  EXPECT_EQ(large.anchors_[27], 9360);
  for (std::size_t i = 1; i < kOptColumns; ++i) EXPECT_LT(small.anchors_[i - 1], small.anchors_[i]) << i;
  // The scroll height grows by 34, the size of the pitch, per row: 78 for no rows and 78 + 3 * 34
  // = 180 for three.
  EXPECT_EQ(OptScrollExtent(TextMeasure{20, 30}, 0), (Extent{4920, 78}));
  EXPECT_EQ(OptScrollExtent(TextMeasure{20, 30}, 3), (Extent{4920, 180}));
}

TEST(OptViewLayout, LongTextsPushTheFollowingColumnsRight) {
  const TextMeasure font{20, 30};
  const OptLayout fixed = OptLayoutOf(font);
  std::array<int, kOptColumns> widest{};
  // Column 5 fits before column 6; column 6 is far too wide for its place; the last column
  // reaches past the table's own width.
  widest[5] = fixed.anchors_[6] - fixed.anchors_[5] - 40;
  widest[6] = fixed.anchors_[8] - fixed.anchors_[6] + 100;
  widest[27] = 2000;

  const OptLayout wide = OptLayoutOf(font, widest);

  for (std::size_t i = 0; i <= 6; ++i) EXPECT_EQ(wide.anchors_[i], fixed.anchors_[i]) << i;
  // Column 7 starts after column 6's text plus a 20 pixel margin, since that lies past its fixed
  // anchor.
  EXPECT_EQ(wide.anchors_[7], fixed.anchors_[6] + widest[6] + 20);
  for (std::size_t i = 1; i < kOptColumns; ++i) {
    EXPECT_GE(wide.anchors_[i], fixed.anchors_[i]) << i;
    EXPECT_GE(wide.anchors_[i], wide.anchors_[i - 1] + widest[i - 1]) << i;
  }
  // The table ends 20 past the end of the last column's 2000 wide text, and the scroll width
  // follows it.
  EXPECT_EQ(wide.width_, wide.anchors_[27] + 2000 + 20);
  EXPECT_EQ(OptScrollExtent(wide, 2).width_, wide.width_);
}

struct StaleCase {
  DocSignal signal;
  int address;
  OptStale stale;
};

class OptStaleTable : public ::testing::TestWithParam<StaleCase> {};

TEST_P(OptStaleTable, MakesStaleTheRowOfTheSignalOrEverything) {
  EXPECT_EQ(OptStaleFor(GetParam().signal, GetParam().address), GetParam().stale);
}

using S = DocSignal;
// Readings, errors, prints and edits of one address make that row stale. Address 0, Added,
// Removed, Language, FontOptions and IntervalDisplay make the whole table stale. Tick, TyOk,
// RxSwitched, FontStatus, GraphicOption and SerialTextGrew make nothing stale.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptStaleTable,
    ::testing::Values(StaleCase{S::RxOk, 4, OptStale::Row}, StaleCase{S::RyKo, 4, OptStale::Row},
                      StaleCase{S::RgOk, 4, OptStale::Row}, StaleCase{S::RhKo, 4, OptStale::Row},
                      StaleCase{S::PlotPrinted, 4, OptStale::Row}, StaleCase{S::Edited, 4, OptStale::Row},
                      StaleCase{S::PlotUpdate, 0, OptStale::All},  // the whole network
                      StaleCase{S::RxOk, 0, OptStale::All}, StaleCase{S::Language, 0, OptStale::All},
                      StaleCase{S::Added, 4, OptStale::All}, StaleCase{S::Removed, 4, OptStale::All},
                      StaleCase{S::FontOptions, 0, OptStale::All}, StaleCase{S::IntervalDisplay, 0, OptStale::All},
                      StaleCase{S::Tick, 0, OptStale::Nothing}, StaleCase{S::TyOk, 4, OptStale::Nothing},
                      StaleCase{S::RxSwitched, 0, OptStale::Nothing}, StaleCase{S::FontStatus, 0, OptStale::Nothing},
                      StaleCase{S::GraphicOption, 0, OptStale::Nothing},
                      StaleCase{S::SerialTextGrew, 0, OptStale::Nothing}));

}  // namespace
}  // namespace Velmara
