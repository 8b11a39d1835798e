/*
 * Tests the pure functions behind the period picker: the default and preset ranges proposed from a
 * moment in seconds, the round trip between local date-time fields and seconds, the checks that
 * turn typed texts into a picked period or an error message, and the captions taken from a
 * translator. Each clock-dependent test first creates a test clock object and keeps it alive while
 * the period functions run, so the expected local times depend on it. Period results are compared
 * either field by field or through their formatted text.
 */
#include "dialogs/PeriodPick.hpp"

#include <gtest/gtest.h>

#include <string>

#include "HistoryFakes.hpp"

namespace VL = Velmara;

namespace {

// Compares only the six calendar and clock fields, year to second, of two local date-times.
bool SameFields(const VL::LocalDateTime& a, const VL::LocalDateTime& b) {
  return a.year_ == b.year_ && a.month_ == b.month_ && a.day_ == b.day_ && a.hour_ == b.hour_ &&
         a.minute_ == b.minute_ && a.second_ == b.second_;
}

}  // namespace

TEST(PeriodPick, ProposesTheLastSevenCalendarDaysAtTheSameClockTime) {
  const VL::Test::RomeClock clock;
  struct Case {
    const char* what;
    std::time_t now;
    VL::LocalDateTime from, to;
  };
  // Each case gives the current moment in seconds and the expected start and end fields; the start
  // is seven calendar days back at the same clock time.
  const Case cases[] = {
      {"a winter noon", 1299236400, {2011, 2, 25, 12, 0, 0}, {2011, 3, 4, 12, 0, 0}},
      // Summer time began in between: still 12:00, so the period is one hour short of a week.
      {"across the spring change", 1301565600, {2011, 3, 24, 12, 0, 0}, {2011, 3, 31, 12, 0, 0}},
      {"across a new year", 1293966000, {2010, 12, 26, 12, 0, 0}, {2011, 1, 2, 12, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);

    // The second argument is true here, and every case expects the periodic option to be offered
    // but not yet ticked.
    const VL::PeriodFields fields = VL::DefaultPeriodFields(c.now, true);

    EXPECT_TRUE(SameFields(fields.from_, c.from)) << VL::PeriodFieldText(fields.from_).size();
    EXPECT_TRUE(SameFields(fields.to_, c.to));
    EXPECT_FALSE(fields.periodic_);
    EXPECT_TRUE(fields.offerPeriodic_);
  }
  // The text form pads each field with zeros, as in 9:05:03 written as 09:05:03.
  EXPECT_EQ(VL::PeriodFieldText({2011, 2, 25, 9, 5, 3}), L"2011-02-25 09:05:03");
}

TEST(PeriodPick, FieldsConvertToSecondsAndBack) {
  const VL::Test::RomeClock clock;
  // Each moment goes through its local fields and back through CheckPeriod, which must give the
  // same second it started from.
  const std::time_t moments[] = {0, 1299225903, 1309514400, 1301191200, 1319943600};
  for (const std::time_t t : moments) {
    SCOPED_TRACE(t);

    VL::PeriodFields fields;
    // Start and end are the same moment, which CheckPeriod accepts, so the check only tests the
    // conversion.
    fields.from_ = VL::LocalDateTimeOf(t);
    fields.to_ = VL::LocalDateTimeOf(t);
    const VL::PeriodCheck check = VL::CheckPeriod(fields);

    ASSERT_TRUE(check.period_.has_value());
    EXPECT_EQ(check.period_->from_, t);
  }
}

TEST(PeriodPick, AnEndBeforeTheStartOrAnUnreadableTextKeepsTheDialogOpen) {
  const VL::Test::RomeClock clock;
  struct Case {
    const char* from;
    const char* to;
    bool periodic, offered;
    std::optional<VL::PickedPeriod> period;
    std::wstring message;
  };
  // Texts without seconds are read with seconds set to zero, so 09:05 gives a start three seconds
  // before the 09:05:03 of the first rows; the periodic flag is kept only when the box is offered,
  // as the third row shows with periodic true but offered false.
  const Case cases[] = {
      {"2011-03-04 09:05:03", "2011-03-04 10:05:03", true, true, VL::PickedPeriod{1299225903, 1299229503, true}, L""},
      {"2011-03-04 09:05:03", "2011-03-04 09:05:03", false, true, VL::PickedPeriod{1299225903, 1299225903, false}, L""},
      {"2011-03-04 09:05", "2011-03-04 10:05", true, false, VL::PickedPeriod{1299225900, 1299229500, false}, L""},
      {"2011-03-04 10:05:03", "2011-03-04 09:05:03", false, true, std::nullopt, VL::kPeriodReversedText},
      {"2011-03-04 09:05:03", "yesterday", false, true, std::nullopt, VL::kPeriodUnreadableText},
      {"2011-02-30 09:05", "2011-03-04 09:05", false, true, std::nullopt, VL::kPeriodUnreadableText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " / " + c.to);

    const VL::PeriodCheck check = VL::CheckPeriodTexts(c.from, c.to, c.periodic, c.offered);

    EXPECT_EQ(check.period_, c.period);
    EXPECT_EQ(check.message_, c.message);
  }
  // Swapping the fields of a default period gives an end before its start, so the check on fields
  // must refuse it as the check on texts does.
  VL::PeriodFields reversed = VL::DefaultPeriodFields(1299236400, false);
  std::swap(reversed.from_, reversed.to_);
  EXPECT_FALSE(VL::CheckPeriod(reversed).period_.has_value());
  EXPECT_EQ(VL::CheckPeriod(reversed).message_, VL::kPeriodReversedText);
}

TEST(PeriodPick, TextsComeFromTheDictionaryAndTheBoxOnlyWhenOffered) {
  // The translator hands back each token's own text, so every expected caption below is the token
  // name itself.
  const VL::Translator tokens = [](const VL::StaticDictInd& token) { return token.Text(); };

  // True asks for the texts that show the periodic box; false asks for the texts without it, which
  // leave its label empty and its visibility off.
  const VL::PeriodDialogTexts graph = VL::PeriodDialogTextsOf(true, tokens);
  const VL::PeriodDialogTexts excel = VL::PeriodDialogTextsOf(false, tokens);

  EXPECT_EQ(graph.caption_, L"CTW_ID_FROM_TO");
  EXPECT_EQ(graph.ok_, L"CTW_OK");
  EXPECT_EQ(graph.cancel_, L"CTW_Cancel");
  EXPECT_EQ(graph.from_, L"CTW_ID_FROM");
  EXPECT_EQ(graph.to_, L"CTW_ID_TO");
  EXPECT_EQ(graph.periodic_, L"CTW_ID_INSTR_EDIT_RV_ACTIVE");
  EXPECT_EQ(excel.last24Hours_, L"CTW_Last_24_Hours");
  EXPECT_EQ(excel.last7Days_, L"CTW_Last_7_Days");
  EXPECT_TRUE(graph.periodicVisible_);
  EXPECT_EQ(excel.periodic_, L"");
  EXPECT_FALSE(excel.periodicVisible_);
}

TEST(PeriodPick, PresetsEndNowAndKeepTheBox) {
  const VL::Test::RomeClock clock;
  struct Case {
    const char* what;
    VL::PeriodPreset preset;
    std::time_t now;
    VL::LocalDateTime from, to;
  };
  // The last-24-hours preset steps back 24 real hours while the last-7-days preset keeps the clock
  // time across the spring change, as its expected 12:00 start shows.
  const Case cases[] = {
      {"24 hours on a winter noon", VL::PeriodPreset::Last24Hours, 1299236400, {2011, 3, 3, 12, 0, 0},
       {2011, 3, 4, 12, 0, 0}},
      // 24 real hours back over the spring change start one clock hour earlier.
      {"24 hours across the spring change", VL::PeriodPreset::Last24Hours, 1301220000,
       {2011, 3, 26, 11, 0, 0}, {2011, 3, 27, 12, 0, 0}},
      {"24 hours across a new year", VL::PeriodPreset::Last24Hours, 1293879600, {2010, 12, 31, 12, 0, 0},
       {2011, 1, 1, 12, 0, 0}},
      {"7 days", VL::PeriodPreset::Last7Days, 1301565600, {2011, 3, 24, 12, 0, 0}, {2011, 3, 31, 12, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The current fields have periodic set and offered, and every preset result must keep both
    // while replacing the start and end.
    VL::PeriodFields current{{2000, 1, 1, 0, 0, 0}, {2000, 1, 2, 0, 0, 0}, true, true};

    const VL::PeriodFields fields = VL::PresetPeriodFields(c.preset, c.now, current);

    EXPECT_EQ(VL::PeriodFieldText(fields.from_), VL::PeriodFieldText(c.from));
    EXPECT_EQ(VL::PeriodFieldText(fields.to_), VL::PeriodFieldText(c.to));
    EXPECT_TRUE(fields.periodic_);
    EXPECT_TRUE(fields.offerPeriodic_);
  }
}
