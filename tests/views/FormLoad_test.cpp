/*
 * Tests LoadFormSettings, which takes the settings saved by one K631B5 and mixes them into another
 * node's own settings. A supervisor takes every loaded value but the address, while a normal user
 * takes only the free settings. A load is refused, with a message from MixRefusedMessage, when no
 * own settings have been received and not all settings are free. A file for another model is
 * refused with a message naming both models. A damaged file or a cancelled pick instead shows an
 * error box and leaves the message empty. The fixture's ui_ hooks decide which file is picked and
 * count the error boxes.
 */
#include <gtest/gtest.h>

#include "LogCapture.hpp"
#include "ShippedCatalogue.hpp"
#include "SettingTexts.hpp"
#include "TempDir.hpp"
#include "network/Node.hpp"
#include "values/ValueText.hpp"
#include "views/FormLoad.hpp"

namespace Velmara {
namespace {

// Settings of a K631B5 (or another model) as texts, in settings order.
class FormLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Velmara::Test::UseShippedCatalogue());
    // Every file pick returns path_, whatever it is asked; clearing path_ therefore acts as a
    // cancelled pick.
    ui_.pickFile_ = [this](const std::wstring&, bool) { return path_; };
    ui_.errorBox_ = [this] { ++boxes_; };
    path_ = FromUtf8((dir_ / "other.vlxs").string());
  }


  static InstrParValues Values(const Node& n, const std::vector<std::wstring>& texts) {
    return Velmara::Test::SettingValuesOf(n, texts);
  }
  static std::vector<std::wstring> Texts(const Node& n, const InstrParValues& values) {
    return Velmara::Test::SettingTextsOf(n, values);
  }

  // K631B5 settings: TEMP_SP, TEMP_DIFF, DEFR_INT, TEMP_HI_AL, TEMP_LO_AL, AL_DELAY, ADDR.
  const std::vector<std::wstring> fileTexts_ = {L"5", L"1.5", L"7200", L"12", L"-8", L"600", L"7"};
  // Each own setting differs from the file's, so every result shows which side each value came
  // from.
  const std::vector<std::wstring> ownTexts_ = {L"2", L"2", L"21600", L"10", L"-5", L"1800", L"12"};

  Velmara::Test::TempDir dir_;
  Velmara::Test::AllLogs logs_;
  SettingsUi ui_;
  std::wstring path_;
  int boxes_ = 0;
};

// The file is saved under address 7 and loaded with 12 and true, as the own address and supervisor
// rights; the address in the result stays 12.
TEST_F(FormLoadTest, SupervisorTakesEveryLoadedValueButKeepsTheOwnAddress) {
  Node from(L"K631B5");
  SaveSettings(from, 7, Values(from, fileTexts_), ui_);
  Node own(L"K631B5");
  // Stands in for the settings last received from this instrument, which the mix is built on.
  own.LatestSettings(Values(own, ownTexts_));

  const FormLoadResult r = LoadFormSettings(own, 12, true, ui_);

  ASSERT_TRUE(r.ok_);
  EXPECT_EQ(Texts(own, r.settings_),
            (std::vector<std::wstring>{L"5", L"1.5", L"7200", L"12", L"-8", L"600", L"12"}));
  EXPECT_EQ(boxes_, 0);
}

TEST_F(FormLoadTest, NormalUserTakesOnlyFreeSettings) {
  Node from(L"K631B5");
  SaveSettings(from, 7, Values(from, fileTexts_), ui_);
  Node own(L"K631B5");
  own.LatestSettings(Values(own, ownTexts_));
  // The first setting and the address are made free; only the first takes the file's value.
  own.VIPOFrm()[own.SettingPositions()[0]].frmFreeOpt_ = true;
  own.VIPOFrm()[own.SettingPositions()[6]].frmFreeOpt_ = true;  // even a free address stays

  const FormLoadResult r = LoadFormSettings(own, 12, false, ui_);

  ASSERT_TRUE(r.ok_);
  EXPECT_EQ(Texts(own, r.settings_),
            (std::vector<std::wstring>{L"5", L"2", L"21600", L"10", L"-5", L"1800", L"12"}));
}

TEST_F(FormLoadTest, WithoutOwnSettingsOnlyAnAllFreeMixSucceeds) {
  Node from(L"K631B5");
  SaveSettings(from, 7, Values(from, fileTexts_), ui_);
  Node own(L"K631B5");

  // No settings were received for own, so nothing can fill the settings that are not free.
  const FormLoadResult r = LoadFormSettings(own, 12, false, ui_);

  EXPECT_FALSE(r.ok_);
  EXPECT_TRUE(r.settings_.empty());
  // Says which of the three stopped it, naming the fields that are not free.
  EXPECT_EQ(r.message_, MixRefusedMessage(own, false, false));
  EXPECT_EQ(boxes_, 0);
}

TEST_F(FormLoadTest, FileOfAnotherModelIsRefusedNamingBothModels) {
  Node from(L"K632B1");
  InstrParValues values;
  // Saves the defaults of the other model; only its model is checked on loading.
  for (std::size_t pos : from.SettingPositions()) values.push_back(from.Params()[pos]->DefaultValue());
  SaveSettings(from, 7, values, ui_);
  Node own(L"K631B5");

  const FormLoadResult r = LoadFormSettings(own, 12, true, ui_);

  EXPECT_FALSE(r.ok_);
  EXPECT_EQ(r.message_,
            L"The settings file is for model K632B1; this instrument is model K631B5. "
            L"Nothing was loaded.");
  EXPECT_EQ(boxes_, 0);
}

TEST_F(FormLoadTest, DamagedFileOrCancelGivesTheSettingsFileError) {
  // Breaks the file partway through the XML, so reading the archive fails.
  dir_.Write("other.vlxs", "<?xml version=\"1.0\"?><boost_serialization>broken");
  Node own(L"K631B5");

  const FormLoadResult damaged = LoadFormSettings(own, 12, true, ui_);
  path_.clear();
  const FormLoadResult cancelled = LoadFormSettings(own, 12, true, ui_);

  EXPECT_FALSE(damaged.ok_);
  EXPECT_FALSE(cancelled.ok_);
  EXPECT_TRUE(damaged.message_.empty());
  EXPECT_TRUE(cancelled.message_.empty());
  EXPECT_EQ(boxes_, 2);
  // The cancelled pick, with an empty path, is also written to the error log.
  EXPECT_NE(logs_.error.Text().find("length of file name==0"), std::string::npos);
}

// A K631B5 whose first five settings are free unless the case says otherwise.
TEST_F(FormLoadTest, ARefusedMixNamesWhatStoppedIt) {
  struct Case {
    const char* name;
    bool received;
    bool supervisor;
    bool allFree;
    std::wstring says;
  };
  const Case cases[] = {
      {"nothing received, no rights", false, false, false,
       L"Nothing was loaded: no settings have been received from the instrument yet; you have no supervisor "
       L"rights; these fields are not free: Alarm delay s, Network address."},
      {"received, no rights, none free", true, false, true,
       L"Nothing was loaded: you have no supervisor rights."},
      {"nothing received", false, true, true, L"Nothing was loaded: no settings have been received from the instrument yet."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node own(L"K631B5");
    for (std::size_t k = 0; k < own.SettingPositions().size(); ++k) {
      // Settings from the sixth onward are free only in the all-free cases, so the first case
      // names just those fields.
      own.VIPOFrm()[own.SettingPositions()[k]].frmFreeOpt_ = c.allFree || k < 5;
    }

    EXPECT_EQ(MixRefusedMessage(own, c.received, c.supervisor), c.says);
  }
  // A fresh node with no free fields gives a refusal message ending in (+2). even with rights and
  // settings received.
  Node none(L"K631B5");
  EXPECT_NE(MixRefusedMessage(none, true, true).find(L"(+2)."), std::wstring::npos) << MixRefusedMessage(none, true, true);
}

}  // namespace
}  // namespace Velmara
