/*
 * Tests saving and loading one instrument's settings through a file chosen by a user-interface
 * callback. The file names the model and stores the values in a fixed order checked against the
 * node's settings. A load either fills the output or reports the problem and leaves the output
 * untouched. The fixture replaces the file dialog and the error box with recorders, and
 * MixSettings and the default file name are checked alongside.
 */
#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <ctime>
#include <string>

#include "LogCapture.hpp"
#include "SettingTexts.hpp"
#include "TempDir.hpp"
#include "TestCatalogue.hpp"
#include "base/Assert.hpp"
#include "base/Utf8.hpp"
#include "document/SettingsFile.hpp"
#include "values/ValueText.hpp"

namespace Velmara {
namespace {

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Velmara::Test::UseTestCatalogue();
    // The picker records the proposed name and whether it was a save, then returns path_. Each
    // test therefore chooses the file, or cancels with an empty path, by setting path_ before the
    // call.
    ui_.pickFile_ = [this](const std::wstring& proposed, bool save) {
      proposed_ = proposed;
      saveMode_ = save;
      return path_;
    };
    ui_.errorBox_ = [this] { ++boxes_; };
    // The file name holds a non-ASCII character, so the path has to survive the conversion between
    // UTF-8 and wide text.
    path_ = FromUtf8((dir_ / "s\u00e9t.vlxs").string());
  }

  static InstrParValues Values(const Node& n, const std::vector<std::wstring>& texts) {
    return Velmara::Test::SettingValuesOf(n, texts);
  }
  static std::vector<std::wstring> Texts(const Node& n, const InstrParValues& values) {
    return Velmara::Test::SettingTextsOf(n, values);
  }

  Velmara::Test::TempDir dir_;
  SettingsUi ui_;
  std::wstring path_;
  std::wstring proposed_;
  bool saveMode_ = false;
  int boxes_ = 0;
};

TEST_F(SettingsFileTest, SavedSettingsLoadIntoAnyNodeOfTheModel) {
  Node a(L"K631B5");
  Node b(L"K631B5");
  // K631B5 has three settings, given here as texts and turned into values for node a.
  const InstrParValues saved = Values(a, {L"12", L"-3.5", L"1"});
  InstrParValues loaded;

  SaveSettings(a, 7, saved, ui_);
  EXPECT_TRUE(saveMode_);
  EXPECT_EQ(proposed_.substr(0, 11), L"007_K631B5_");
  EXPECT_EQ(proposed_.substr(proposed_.size() - 5), L".vlxs");
  // The load goes into a different node at a different address, 120; only the model matches.
  ASSERT_TRUE(LoadSettings(b, 120, loaded, ui_));

  EXPECT_FALSE(saveMode_);
  EXPECT_EQ(Texts(b, loaded), Texts(a, saved));
  EXPECT_EQ(boxes_, 0);
  const std::string text = Velmara::Test::ReadFile(ToUtf8(path_));
  const std::size_t code = text.find("<code_>K631B5</code_>");
  const std::size_t size = text.find("<ul>3</ul>");
  const std::size_t id1 = text.find("<id>P_SET1</id>");
  const std::size_t id3 = text.find("<id>P_BIT</id>");
  EXPECT_NE(text.find("<SafeSet class_id=\"0\" tracking_level=\"0\" version=\"0\">"), std::string::npos);
  // Since npos is the largest size_t, id3 != npos together with the chain of < means all four were
  // found, in the order code, count, P_SET1, P_BIT.
  EXPECT_TRUE(code < size && size < id1 && id1 < id3 && id3 != std::string::npos);
}

TEST_F(SettingsFileTest, WritesTheArchiveFormatThreeWithCrLfLineEnds) {
  // The expected bytes are a version-3 Boost serialization XML archive with CRLF line ends. K632B1
  // has one setting, so the count is 1 and one id and value pair follows.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
      "<!DOCTYPE boost_serialization>\r\n"
      "<boost_serialization signature=\"serialization::archive\" version=\"3\">\r\n"
      "<SafeSet class_id=\"0\" tracking_level=\"0\" version=\"0\">\r\n"
      "\t<code_>K632B1</code_>\r\n"
      "\t<size class_id=\"1\" tracking_level=\"0\" version=\"0\">\r\n"
      "\t\t<ul>1</ul>\r\n"
      "\t</size>\r\n"
      "\t<id>P_SET1</id>\r\n"
      "\t<v>7</v>\r\n"
      "</SafeSet>\r\n"
      "</boost_serialization>\r\n";
  Node n(L"K632B1");
  InstrParValues loaded;

  SaveSettings(n, 5, Values(n, {L"7"}), ui_);
  ASSERT_TRUE(LoadSettings(n, 5, loaded, ui_));

  EXPECT_EQ(Velmara::Test::ReadFile(ToUtf8(path_)), expected);
  EXPECT_EQ(Texts(n, loaded), std::vector<std::wstring>{L"7"});
}

TEST_F(SettingsFileTest, AFileOfAnotherModelIsRefusedSilently) {
  Node other(L"K632B1");
  SaveSettings(other, 1, Values(other, {L"5"}), ui_);
  Node n(L"K631B5");
  InstrParValues set = Values(n, {L"1", L"2", L"0"});
  Velmara::Test::LogCapture errors(ErrorLog());

  // A file of another known model is refused with no log entry and no error box, and the values
  // stay as they were. An unknown model, in contrast, is reported, as the next test shows.
  EXPECT_FALSE(LoadSettings(n, 1, set, ui_));

  EXPECT_EQ(errors.Text(), "");
  EXPECT_EQ(boxes_, 0);
  EXPECT_EQ(Texts(n, set), (std::vector<std::wstring>{L"1", L"2", L"0"}));
}

TEST_F(SettingsFileTest, BadFilesAreReportedAndLoseNothing) {
  Node n(L"K631B5");
  SaveSettings(n, 1, Values(n, {L"12", L"-3.5", L"1"}), ui_);
  const std::string good = Velmara::Test::ReadFile(ToUtf8(path_));
  struct Case {
    const char* name;
    std::string from, to;
    bool cancel;
    const char* log;
  };
  const std::string ctx = "Error in bool VL::LoadSettings(Node& n,int add,InstrParValues& set)!";
  // Each case edits one piece of the good file: the model, the count, an id, a value text or the
  // XML itself. Two cases leave the file as it is: a cancelled pick with an empty name, and a file
  // that does not exist. Every case must log the context line and its own reason, raise one box,
  // and keep the old values.
  const Case cases[] = {
      {"cancelled", "", "", true, "! what= length of file name==0\n"},
      {"unknown model", "K631B5", "K999", false, "what= InstrBadRef\n"},
      {"count", "<ul>3</ul>", "<ul>2</ul>", false, "what= size==set_.size()"},
      {"misplaced id", "<id>P_SET1</id>", "<id>P_SET2</id>", false, "what= id==par.ParID()"},
      {"value text", "<v>12</v>", "<v>twelve</v>", false, "what= unreadable value text"},
      {"malformed", "</SafeSet>", "</SafeSe>", false, "what= malformed XML"},
      {"missing file", "", "", false, "what= impossible to open the input stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = good;
    // The edit expects from to occur in the file. An empty from leaves the good file unchanged,
    // which is what the cancel and missing-file cases use.
    if (!c.from.empty()) text.replace(text.find(c.from), c.from.size(), c.to);
    const auto file = dir_.Write("bad.vlxs", text);
    path_ = c.cancel ? L"" : FromUtf8(file.string());
    // The missing-file case still writes bad.vlxs, but it points path_ at none.vlxs, which is
    // never written.
    if (std::string(c.name) == "missing file") path_ = FromUtf8((dir_ / "none.vlxs").string());
    InstrParValues set = Values(n, {L"1", L"2", L"0"});
    boxes_ = 0;
    Velmara::Test::LogCapture errors(ErrorLog());

    EXPECT_FALSE(LoadSettings(n, 1, set, ui_));

    EXPECT_NE(errors.Text().find(ctx), std::string::npos) << errors.Text();
    EXPECT_NE(errors.Text().find(c.log), std::string::npos) << errors.Text();
    EXPECT_EQ(boxes_, 1);
    EXPECT_EQ(Texts(n, set), (std::vector<std::wstring>{L"1", L"2", L"0"}));
  }
}

TEST_F(SettingsFileTest, SavingTheWrongNumberOfValuesWritesNothing) {
  Node n(L"K631B5");
  Velmara::Test::LogCapture errors(ErrorLog());

  // Two values for a three-setting model fail the size assertion, which is logged with the
  // function context. The second save has the right count, but path_ was cleared, so the picker
  // cancels. Each failure raises one box, two in all, and the empty folder shows neither save
  // wrote a file.
  SaveSettings(n, 1, Values(n, {L"1", L"2"}), ui_);
  path_.clear();
  SaveSettings(n, 1, Values(n, {L"1", L"2", L"0"}), ui_);

  EXPECT_NE(errors.Text().find("Assertion failed: size==set_.size()"), std::string::npos);
  EXPECT_NE(errors.Text().find("Error in void VL::SaveSettings(Node& n,int add,const "
                               "InstrParValuesC& set)! what= size==set_.size()"),
            std::string::npos);
  EXPECT_NE(errors.Text().find("what= length of file name==0"), std::string::npos);
  EXPECT_EQ(boxes_, 2);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path()));
}

TEST_F(SettingsFileTest, MixTakesFreeSettingsFromTheNewValues) {
  Node n(L"K631B5");
  // Only form positions 3 and 5 are free. The mix therefore takes 9 and 1 from the new values and
  // keeps 2 from the old ones for the setting that is not free.
  n.VIPOFrm()[3].frmFreeOpt_ = true;  // P_SET1
  n.VIPOFrm()[5].frmFreeOpt_ = true;  // P_BIT
  Node allFree(L"K631B5");
  // SettingPositions gives the form position of each setting, so in allFree every setting is free.
  for (std::size_t i : allFree.SettingPositions()) allFree.VIPOFrm()[i].frmFreeOpt_ = true;
  const InstrParValues oldV = Values(n, {L"1", L"2", L"0"});
  const InstrParValues newV = Values(n, {L"9", L"8", L"1"});
  const InstrParValues none;
  struct Case {
    const char* name;
    const Node* node;
    const InstrParValues* old;
    bool takeAll;
    bool ok;
    std::vector<std::wstring> mixed;
  };
  // Without usable old values, a setting that is not free has nothing to keep: the mix returns
  // false and leaves that value empty, shown as "(empty)". It succeeds when every setting is free
  // or takeAll is set, since then no old value is needed.
  const Case cases[] = {
      {"two free", &n, &oldV, false, true, {L"9", L"2", L"1"}},
      {"take all", &n, &oldV, true, true, {L"9", L"8", L"1"}},
      {"no old values", &n, nullptr, false, false, {L"9", L"(empty)", L"1"}},
      {"empty old values", &n, &none, false, false, {L"9", L"(empty)", L"1"}},
      {"all free, no old", &allFree, nullptr, false, true, {L"9", L"8", L"1"}},
      {"take all, no old", &n, nullptr, true, true, {L"9", L"8", L"1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstrParValues mixed;

    EXPECT_EQ(MixSettings(*c.node, c.old, newV, mixed, c.takeAll), c.ok);

    // Texts uses n for every case, allFree included, which works because both nodes are of model
    // K631B5.
    EXPECT_EQ(Texts(n, mixed), c.mixed);
  }
  InstrParValues mixed;
  Velmara::Test::LogCapture errors(ErrorLog());
  // A new-value list of the wrong size throws AssertionFailure after logging the failed condition.
  EXPECT_THROW(MixSettings(n, &oldV, Values(n, {L"1"}), mixed, false), AssertionFailure);
  EXPECT_NE(errors.Text().find("Assertion failed: newP.size()==size"), std::string::npos);
}

TEST_F(SettingsFileTest, DefaultNameHasAddressModelAndLocalTime) {
  const Node n(L"K631B5");
  std::tm t{};
  t.tm_year = 2011 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 4;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 3;
  t.tm_isdst = -1;

  // The name is the address zero-padded to three digits, the model code, then local year, month,
  // day, hour, minute and second, all joined by underscores. Address 254 needs no padding.
  EXPECT_EQ(SettingsFileName(n, 7, std::mktime(&t)), L"007_K631B5_2011_03_04_09_05_03");
  EXPECT_EQ(SettingsFileName(n, 254, std::mktime(&t)).substr(0, 4), L"254_");
}

}  // namespace
}  // namespace Velmara
