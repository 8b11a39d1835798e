/*
 * Checks the instrument editing rules without widgets. CopyForEdit takes a working copy of a
 * node's options, state and option lists. ShowInstrEdit turns the copy into dialog values in
 * either interval display, and AcceptInstrEdit parses them back into the copy or returns the
 * refused field and its message. InstrEditDefault resets the copy and ApplyEdit writes it to the
 * node. The day-text conversions and the refusal table pin the formats and ranges the fields take.
 */
#include <gtest/gtest.h>

#include "ShippedCatalogue.hpp"
#include "dialogs/InstrEditRules.hpp"
#include "network/TaskRange.hpp"

namespace Velmara {
namespace {

using namespace EditId;

class InstrEditTest : public ::testing::Test {
 protected:
  // Each node built here needs the shipped model catalogue loaded first.
  void SetUp() override { ASSERT_TRUE(Velmara::Test::UseShippedCatalogue()); }
};

// Options unlike the defaults, so a field lost in a round trip would show.
NodeOpt SomeOptions() {
  NodeOpt o;
  o.nm_ = L"Ripening 3";
  o.act_ = false;
  o.cpyAdvFrm_ = 4;
  o.xs_ = 90061;
  o.ys_ = 300L * 86400;  // beyond the day form's 194-day cap
  o.gs_ = 60;
  o.hs_ = 3661;
  o.vs_ = 1;
  o.ps_ = 129600;  // a day and a half
  o.lostLinkDelay_ = 0;
  o.pr_ = true;
  o.yt_ = false;
  return o;
}

TEST_F(InstrEditTest, ShownValuesReadBackUnchangedInBothIntervalDisplays) {
  Node node(L"K631B5");
  node.SetOpt(SomeOptions());
  node.St().gn_ = 1300000000;
  for (bool dayForm : {true, false}) {
    InstrEditCopy copy = CopyForEdit(node);
    const DialogValues shown = ShowInstrEdit(12, copy, dayForm);

    const auto error = AcceptInstrEdit(shown, dayForm, copy);

    // The streamed message is only built when the check fails, that is, when an error is present.
    EXPECT_FALSE(error) << ToUtf8(error->message_);
    EXPECT_EQ(copy.opt_, SomeOptions());
    EXPECT_EQ(copy.st_.gn_.load(), 1300000000);
    EXPECT_EQ(shown.Text(kNumber), L"12");
    // 90061 = 86400 + 3661, which shows as 1 1:01:01 in the day display and as bare seconds
    // otherwise.
    EXPECT_EQ(shown.Text(kXs), dayForm ? L"1 1:01:01" : L"90061");
    EXPECT_EQ(shown.Text(kPs), L"1.5");
  }
}

TEST_F(InstrEditTest, DefaultKeepsTheTypedNameAndMakesEveryTaskDue) {
  Node node(L"K631B5");
  node.SetOpt(SomeOptions());
  node.St().xn_ = 1300000000;
  InstrEditCopy copy = CopyForEdit(node);
  copy.lists_.frm_[0].frmTextOpt_ = L"own label";

  // Default resets the options to a fresh NodeOpt carrying the given name, and sets the next
  // reading time to 0 so that task is due.
  InstrEditDefault(copy, L"Typed name");

  NodeOpt expected;
  expected.nm_ = L"Typed name";
  EXPECT_EQ(copy.opt_, expected);
  EXPECT_EQ(copy.st_.xn_.load(), 0);
  EXPECT_EQ(copy.lists_.frm_[0].frmTextOpt_, L"own label");  // the option lists stay
  const DialogValues shown = ShowInstrEdit(3, copy, false);
  EXPECT_EQ(shown.Text(kPs), L"7");
  EXPECT_EQ(shown.Text(kXs), L"30");
}

TEST_F(InstrEditTest, OkStoresTheCopiesButKeepsTheLiveLinkState) {
  Node node(L"K631B5");
  InstrEditCopy copy = CopyForEdit(node);
  copy.opt_.nm_ = L"Edited";
  copy.st_.hn_ = 1400000000;
  copy.lists_.frm_[0].frmNewCol_ = true;
  node.St().link_ = LS_yes_link;  // a reception ended while the dialog was open

  // Options, due times and lists come from the copy, while the link state stays the node's own.
  ApplyEdit(node, copy);

  EXPECT_EQ(node.Opt().nm_, L"Edited");
  EXPECT_EQ(node.St().hn_.load(), 1400000000);
  EXPECT_EQ(node.St().link_, LS_yes_link);
  EXPECT_TRUE(node.VIPOFrm()[0].frmNewCol_);
}

struct DaysCase {
  const wchar_t* text;
  std::optional<long long> seconds;
};

void PrintTo(const DaysCase& c, std::ostream* os) { *os << ToUtf8(c.text); }

class PrintDays : public ::testing::TestWithParam<DaysCase> {};

TEST_P(PrintDays, StoreTheIntegerPartOfDaysTimesSecondsPlusATenth) {
  EXPECT_EQ(DaysTextToSeconds(GetParam().text), GetParam().seconds);
}

// For example, 1.5 gives 129600 + 0.1 and stores 129600, and 0.333333 gives 28799.97 + 0.1 and
// stores 28800. 1e-9 cuts down to 0. A comma, letters or an empty text give no value at all.
INSTANTIATE_TEST_SUITE_P(InstrEditRules, PrintDays,
                         ::testing::Values(DaysCase{L"7", 604800}, DaysCase{L"1.5", 129600},
                                           DaysCase{L"0.5", 43200},
                                           DaysCase{L"0.333333", 28800},  // shown 8 h read back
                                           DaysCase{L" 2 ", 172800}, DaysCase{L"0", 0},
                                           DaysCase{L"1e-9", 0}, DaysCase{L"abc", std::nullopt},
                                           DaysCase{L"1,5", std::nullopt},
                                           DaysCase{L"", std::nullopt}));

struct ShownDaysCase {
  long seconds;
  const wchar_t* text;
};

class ShownDays : public ::testing::TestWithParam<ShownDaysCase> {};

TEST_P(ShownDays, ShowThePrintIntervalAsDecimalDays) {
  EXPECT_EQ(SecondsToDaysText(GetParam().seconds), GetParam().text);
}

// As these cases show, the interval appears as decimal days without trailing zeros; 28800 s is a
// third of a day, shown to six decimals as 0.333333.
INSTANTIATE_TEST_SUITE_P(InstrEditRules, ShownDays,
                         ::testing::Values(ShownDaysCase{604800, L"7"}, ShownDaysCase{43200, L"0.5"},
                                           ShownDaysCase{28800, L"0.333333"}));

// A text typed into field `id`, or (text null) a time picked in time field `id`.
struct RefusalCase {
  int id;
  const wchar_t* text;
  bool dayForm;
  const wchar_t* message;  // empty: accepted
  long long time = 0;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.id << " \"" << (c.text != nullptr ? ToUtf8(c.text) : std::to_string(c.time)) << "\""
      << (c.dayForm ? " (days)" : "");
}

class EditRefusals : public ::testing::TestWithParam<RefusalCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(Velmara::Test::UseShippedCatalogue()); }
};

TEST_P(EditRefusals, RefuseWhatTheSchedulerOrALoadCouldNotTakeAndKeepTheCopy) {
  const RefusalCase c = GetParam();
  Node node(L"K631B5");
  InstrEditCopy copy = CopyForEdit(node);
  DialogValues values = ShowInstrEdit(1, copy, c.dayForm);
  if (c.text != nullptr)
    values.texts_[c.id] = c.text;
  else
    values.times_[c.id] = c.time;
  // The name changes in every case, so an accepted input shows in the copy while a refusal leaves
  // even the name at its default.
  values.texts_[kName] = L"changed";

  const auto error = AcceptInstrEdit(values, c.dayForm, copy);

  if (std::wstring(c.message).empty()) {
    EXPECT_FALSE(error) << ToUtf8(error->message_);
    EXPECT_EQ(copy.opt_.nm_, L"changed");
  } else {
    ASSERT_TRUE(error);
    EXPECT_EQ(error->id_, c.id);
    EXPECT_EQ(error->message_, c.message);
    EXPECT_EQ(copy.opt_, NodeOpt{});
    // A refusal keeps the copy whole: default options and 0 for the next print time.
    EXPECT_EQ(copy.st_.pn_.load(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    InstrEditRules, EditRefusals,
    ::testing::Values(
        RefusalCase{kXs, L"0", false, L"\"Reading interval s\": an interval of 0 would switch this task off; "
                                      L"enter at least 1 second."},
        RefusalCase{kHs, L"0:00", true, L"\"Registration interval s\": an interval of 0 would switch this "
                                        L"task off; enter at least 1 second."},
        RefusalCase{kVs, L"0", false, L"\"Update interval s\": an interval of 0 would switch this task off; "
                                      L"enter at least 1 second."},
        RefusalCase{kPs, L"0", false, L"\"Print interval in days\": an interval of 0 would switch this task "
                                      L"off; enter at least 1 second."},
        RefusalCase{kPs, L"0.000001", false, L"\"Print interval in days\": an interval of 0 would switch "
                                             L"this task off; enter at least 1 second."},
        RefusalCase{kLostLink, L"0", false, L""},  // a lost link raised at the first failure
        RefusalCase{kYs, L"1", false, L""},
        RefusalCase{kYs, L"31622400", false, L""},
        RefusalCase{kYs, L"366 0:00:00", true, L""},  // past the day form's 194-day cap, kept whole
        RefusalCase{kYs, L"366 0:00:01", true,
                    L"\"Reading interval s\": \"366 0:00:01\" is outside the range 1 - 31622400 s"},
        RefusalCase{kYs, L"31622401", false,
                    L"\"Reading interval s\": \"31622401\" is outside the range 1 - 31622400 s"},
        RefusalCase{kLostLink, L"-5", false,
                    L"\"Lost link timeout s\": \"-5\" is outside the range 0 - 31622400 s"},
        RefusalCase{kPs, L"366", false, L""},
        RefusalCase{kPs, L"367", false,
                    L"\"Print interval in days\": \"367\" is outside the range 1 - 31622400 s"},
        RefusalCase{kGs, L"five", false,
                    L"\"Registration interval s\": not a number of seconds: \"five\""},
        RefusalCase{kGs, L"1 x:00", true,
                    L"\"Registration interval s\": not a duration (days h:mm:ss): \"1 x:00\""},
        RefusalCase{kPs, L"one", false, L"\"Print interval in days\": not a number of days: \"one\""},
        RefusalCase{kCopyFrom, L"x", false, L"Please enter an integer."},
        RefusalCase{kPn, nullptr, true, L"", kMaxDueTime},
        RefusalCase{kPn, nullptr, true,
                    L"\"Next print\": the time is outside the range 1970-01-01 00:00:00 - 9999-12-31 "
                    L"23:59:59 UTC",
                    kMaxDueTime + 1},
        RefusalCase{kXn, nullptr, false,
                    L"\"Next reading\": the time is outside the range 1970-01-01 00:00:00 - 9999-12-31 "
                    L"23:59:59 UTC",
                    -1}));

TEST_F(InstrEditTest, EveryControlHasItsDictionaryText) {
  // Each of the 35 fields must carry a label, and adding a field changes the expected count.
  for (const auto& f : InstrEditFields()) EXPECT_NE(f.label_, nullptr) << f.id_;
  EXPECT_EQ(InstrEditFields().size(), 35u);
}

}  // namespace
}  // namespace Velmara
