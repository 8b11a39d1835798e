/*
 * Checks the global-options rules without widgets. ShowGlobalOptions turns NetOptions into dialog
 * texts, and AcceptGlobalOptions parses them back. On a refusal it returns the refused field with
 * its message, and on success it returns nothing. Each parameter case changes one field's text and
 * states whether that text passes.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "dialogs/GlobalOptionsRules.hpp"

namespace Velmara {
namespace {

TEST(GlobalOptionsRules, ShownOptionsReadBackUnchanged) {
  NetOptions options;
  options.periodicBroadcastEn_ = {true, false, true};
  options.periodicBroadcastInt_ = {30, 60, 90};
  options.periodicBroadcastAddr_ = {4, 5, 6};
  options.onNetAlarm_ = false;
  options.intNetAlarm_ = 12345678;
  NetOptions read;

  // A round trip: the texts shown for these options parse back into equal options.
  const auto error = AcceptGlobalOptions(ShowGlobalOptions(options), read);

  EXPECT_FALSE(error);
  EXPECT_EQ(read, options);
}

struct GlobalCase {
  int id;
  const wchar_t* text;
  bool accepted;
  const wchar_t* message;
};

// Lets gtest print a case by converting each wide character of its text to char, which suits the
// ASCII texts used here.
void PrintTo(const GlobalCase& c, std::ostream* os) {
  *os << c.id << " \"" << std::string(c.text, c.text + std::wcslen(c.text)) << "\"";
}

class GlobalFields : public ::testing::TestWithParam<GlobalCase> {};

TEST_P(GlobalFields, RefuseWhatIsNoIntegerOrOutOfRangeAndKeepTheOptions) {
  const GlobalCase c = GetParam();
  const NetOptions before;
  DialogValues values = ShowGlobalOptions(before);
  values.texts_[c.id] = c.text;
  NetOptions options = before;
  options.intNetAlarm_ = 77;  // to see that a refusal changes nothing

  const auto error = AcceptGlobalOptions(values, options);

  // An empty error means the text was accepted, so its negation is compared with the case's flag.
  EXPECT_EQ(!error, c.accepted);
  if (error) {
    EXPECT_EQ(error->id_, c.id);
    EXPECT_EQ(error->message_, c.message);
    EXPECT_EQ(options.intNetAlarm_, 77);
  }
}

// The blackout field takes 0 to 12345678 and the intervals take 0 to 31622400. Values outside
// those ranges, texts with letters and empty fields are refused, while spaces around a number are
// accepted.
INSTANTIATE_TEST_SUITE_P(
    GlobalOptionsRules, GlobalFields,
    ::testing::Values(
        GlobalCase{GlobalId::kBlackout, L"0", true, L""},
        GlobalCase{GlobalId::kBlackout, L"12345678", true, L""},
        GlobalCase{GlobalId::kBlackout, L"12345679", false,
                   L"Please enter an integer between 0 and 12345678."},
        GlobalCase{GlobalId::kBlackout, L"-1", false,
                   L"Please enter an integer between 0 and 12345678."},
        GlobalCase{GlobalId::kBlackout, L"5 min", false, L"Please enter an integer."},
        GlobalCase{GlobalId::kInterval[1], L"x", false, L"Please enter an integer."},
        GlobalCase{GlobalId::kInterval[2], L"31622400", true, L""},
        GlobalCase{GlobalId::kInterval[2], L"31622401", false,
                   L"Please enter an integer between 0 and 31622400."},
        GlobalCase{GlobalId::kAddress[0], L"", false, L"Please enter an integer."},
        GlobalCase{GlobalId::kAddress[2], L" 12 ", true, L""}));

}  // namespace
}  // namespace Velmara
