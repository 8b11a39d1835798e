/*
 * Runs the document and settings command-line tools in process and checks their exit codes and
 * printed output. A helper turns a list of words into an argument array, captures standard output
 * and error around the call and returns them with the code. The tests create, show and convert
 * network documents in both stored forms, print names with control characters escaped, reject bad
 * input with a message and a non-zero code, and list the values of a settings file. Each test sets
 * the catalogue path in the environment before any command runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DocCommands.hpp"
#include "TempDir.hpp"
#include "TestCatalogue.hpp"
#include "base/Utf8.hpp"
#include "document/LegacyDocument.hpp"

namespace Velmara {
namespace {

struct ToolRun {
  int code;
  std::string out, err;
};

// The arguments are taken by value so the strings that argv points into stay alive through the
// call; argv starts at the subcommand and has no trailing null.
ToolRun Tool(bool settings, std::vector<std::string> args) {
  std::vector<char*> argv;
  // Pointers into the strings are taken only after the vector is complete, so no later growth
  // moves them.
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The flag picks the settings command or the document command; both take the same argc and argv.
  const int code = settings ? Tool::RunSettingsCommand(static_cast<int>(argv.size()), argv.data())
                            : Tool::RunDocCommand(static_cast<int>(argv.size()), argv.data());
  ToolRun r{code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
  return r;
}

class DocCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("NORVANE_XML", Velmara::Test::UseTestCatalogue().c_str(), 1);
  }
  Velmara::Test::TempDir dir_;
};

TEST_F(DocCommandsTest, NewShowAndConvertANetwork) {
  const std::string xml = (dir_ / "demo.vlxd").string();
  const std::string vlx = (dir_ / "demo.vlx").string();
  const std::string back = (dir_ / "back.vlxd").string();

  // An instrument is given as address, model and an optional name; the second one has no name and
  // must get the default name.
  const ToolRun made = Tool(false, {"new", xml, "--instrument", "12:K631B5:Cella \xc3\xa9st", "--instrument",
                                "3:K632B1", "--rx", "on"});
  const ToolRun shown = Tool(false, {"show", xml});
  // Converting to the legacy form and back lets the last show check that the name with an accented
  // character survives both forms.
  const ToolRun toVlx = Tool(false, {"convert", xml, vlx});
  const ToolRun toXml = Tool(false, {"convert", vlx, back});
  const ToolRun shownBack = Tool(false, {"show", back});

  EXPECT_EQ(made.code, 0) << made.err;
  EXPECT_EQ(shown.code, 0) << shown.err;
  EXPECT_EQ(toVlx.code, 0) << toVlx.err;
  EXPECT_EQ(toXml.code, 0) << toXml.err;
  EXPECT_NE(shown.out.find("periodic reception: on"), std::string::npos);
  EXPECT_NE(shown.out.find("instruments: 2"), std::string::npos);
  EXPECT_NE(shown.out.find("instrument 12: model K631B5, name \"Cella \xc3\xa9st\""), std::string::npos);
  EXPECT_NE(shown.out.find("instrument 3: model K632B1, name \"New instrument\""), std::string::npos);
  // Instruments are listed by address, so 3 comes before 12 though it was given second.
  EXPECT_LT(shown.out.find("instrument 3:"), shown.out.find("instrument 12:"));
  EXPECT_NE(shown.out.find("user password: (empty)"), std::string::npos);
  EXPECT_NE(shownBack.out.find("instrument 12: model K631B5, name \"Cella \xc3\xa9st\""),
            std::string::npos);
}

TEST_F(DocCommandsTest, ShowPrintsWholeTextsWithControlCharactersEscaped) {
  VlxDocF doc;
  NodeOpt o;
  // The length of 12 keeps the embedded NUL, which a plain literal would end the string at.
  o.nm_ = std::wstring(L"a\0b\tc\"d\\e\u0085f\u00e9", 12);
  Node first(L"K631B5");
  first.SetOpt(o);
  doc.pIStd_->net_.Map().InsertNew(3, first);
  doc.pIStd_->net_.Map().InsertNew(12, Node(L"K632B1"));
  const auto file = dir_ / "nul.vlx";  // the legacy form keeps any character
  ASSERT_TRUE(SaveLegacyDocument(doc, FromUtf8(file.string())));

  const ToolRun shown = Tool(false, {"show", file.string()});

  EXPECT_EQ(shown.code, 0) << shown.err;
  EXPECT_NE(shown.out.find("name \"a\\u0000b\\tc\\\"d\\\\e\\u0085f\xc3\xa9\""), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("instrument 12: model K632B1"), std::string::npos);
}

TEST_F(DocCommandsTest, BadInputGivesAMessageAndANonZeroExit) {
  // The content stops inside the root tag, so the document cannot be read.
  const std::string broken = dir_.Write("broken.vlxd", "<?xml version=\"1.0\"?><boost_serialization").string();
  const std::string target = (dir_ / "x.vlxd").string();
  struct Case {
    bool settings;
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  // Files that cannot be read give code 1; bad arguments, an unknown model, a zero address and an
  // unknown subcommand give code 2, the last with the usage text.
  const Case cases[] = {
      {false, {"show", broken}, 1, "cannot read"},
      {false, {"show", (dir_ / "none.vlx").string()}, 1, "cannot read"},
      {false, {"new", target, "--instrument", "0:K631B5"}, 2, "Null address"},
      {false, {"new", target, "--instrument", "5:K999"}, 2, "unknown instrument model"},
      {false, {"new", target, "--instrument", "x5:K631B5"}, 2, "bad instrument"},
      {false, {"new", target, "--rx", "maybe"}, 2, "unexpected argument"},
      {false, {"frobnicate"}, 2, "doc show FILE"},
      {true, {"show", broken}, 1, "cannot read"},
  };
  for (const Case& c : cases) {
    // The trace shows the subcommand and, where there is one, its first argument.
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));

    const ToolRun r = Tool(c.settings, c.args);

    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // Every new command in the table failed, so none of them may have created the target.
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(DocCommandsTest, SettingsShowListsTheValues) {
  // The settings file holds one model code and one value, in the serialization XML form.
  const std::string file = dir_.Write("s.vlxs",
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
      "<!DOCTYPE boost_serialization>\n"
      "<boost_serialization signature=\"serialization::archive\" version=\"3\">\n"
      "<SafeSet class_id=\"0\" tracking_level=\"0\" version=\"0\">\n"
      "<code_>K632B1</code_>\n"
      "<size class_id=\"1\" tracking_level=\"0\" version=\"0\"><ul>1</ul></size>\n"
      "<id>P_SET1</id><v>42</v>\n"
      "</SafeSet>\n"
      "</boost_serialization>\n").string();

  const ToolRun r = Tool(true, {"show", file});

  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("model: K632B1"), std::string::npos);
  EXPECT_NE(r.out.find("P_SET1 = 42"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace Velmara
