// The catalogue and dictionary the program ships with.

#include <gtest/gtest.h>

#include <set>

#include "LogCapture.hpp"
#include "base/Utf8.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/InstrTables.hpp"
#include "catalogue/LoadXmlResources.hpp"
#include "catalogue/ParamLists.hpp"
#include "values/RTTRXML.hpp"
#include "values/ValueText.hpp"

namespace VL = Velmara;

namespace {

// logs_ is a member, so it is constructed before SetUp runs and captures everything the load logs.
class ShippedResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The returned text describes the failure; the tests treat an empty result as a successful
    // load.
    failure_ = VL::LoadXmlResources(std::filesystem::path(NV_BIN_DIR) / "XML", false);
  }

  VL::Test::AllLogs logs_;
  std::wstring failure_;
};

}  // namespace

TEST_F(ShippedResources, LoadWithoutAnyErrorLogEntry) {
  EXPECT_EQ(VL::ToUtf8(failure_), "");
  EXPECT_EQ(logs_.error.Text(), "");
  EXPECT_TRUE(VL::DictionaryIsComplete());
  EXPECT_NE(logs_.activity.Text().find(" ... dictionary completeness ok!"), std::string::npos);
}

TEST_F(ShippedResources, EnglishFirstThenItalianEachTranslatingEveryToken) {
  ASSERT_EQ(VL::Languages().size(), 2u);
  EXPECT_EQ(VL::Languages()[0].first, L"en");
  EXPECT_EQ(VL::Languages()[1].first, L"it");

  // Positions 0 and 1 are the languages, in the order checked just above, so every registered
  // token needs a non-empty English text and a non-empty Italian text.
  for (const auto& token : VL::RegisteredTokens()) {
    const std::size_t pos = VL::TokenPosition(token);
    EXPECT_FALSE(VL::TextAtIn(pos, 0).empty()) << VL::ToUtf8(token);
    EXPECT_FALSE(VL::TextAtIn(pos, 1).empty()) << VL::ToUtf8(token);
  }
}

// What every model must offer the rest of the program: the ten codes, an address
// parameter among the settings, an alarm parameter among the readings, three or more
// alarms, images within what the line can carry, and defaults within their ranges.
TEST_F(ShippedResources, EveryModelIsUsableByTheNetwork) {
  const std::vector<std::wstring> expected = {L"K631B5", L"K631B6", L"K631B7", L"K632B1",
                                              L"K633B1", L"K633B2", L"K633C1", L"K634B1",
                                              L"K634B2", L"K635B1"};
  // This is ASSERT rather than EXPECT because the loop indexes expected and passes the same index
  // to InstrAlarmPositions, which relies on the codes being in exactly this order.
  ASSERT_EQ(VL::InstrCodes(), expected);

  std::set<std::size_t> readingSizes;
  for (std::size_t pos = 0; pos < expected.size(); ++pos) {
    SCOPED_TRACE(VL::ToUtf8(expected[pos]));
    const auto params = VL::InstrByCode(expected[pos])->Params();
    const auto readings = VL::ReadingParams(params);
    const auto settings = VL::SettingParams(params);
    EXPECT_GE(VL::InstrAlarmPositions(pos).size(), 3u);
    // Exactly one network address parameter among the settings: none fails, and so do two.
    EXPECT_EQ(std::count_if(settings.begin(), settings.end(),
                            [](const auto& p) { return p->IsMaNetAdd(); }),
              1);
    EXPECT_TRUE(std::any_of(readings.begin(), readings.end(),
                            [](const auto& p) { return p->IsAl(); }));
    EXPECT_LE(VL::ImageSize(readings), 255u);
    EXPECT_LE(VL::ImageSize(settings), 255u);
    readingSizes.insert(VL::ImageSize(readings));
    // Every parameter is checked, readings and settings alike, by comparing its minimum, maximum
    // and default after conversion to double.
    for (const auto& p : params) {
      const auto range = p->Range();
      const double lo = range->ToDouble(range->MinValue());
      const double hi = range->ToDouble(range->MaxValue());
      const double dft = range->ToDouble(range->DefaultValue());
      EXPECT_LE(lo, dft) << VL::ToUtf8(p->ParID());
      EXPECT_LE(dft, hi) << VL::ToUtf8(p->ParID());
    }
  }
  // Readings sizes are collected across all models, so only one of them has to have a 40-byte
  // image.
  EXPECT_TRUE(readingSizes.count(40)) << "benchmarks read a 40-byte readings image";
}
