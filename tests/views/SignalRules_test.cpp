/*
 * Checks the rules that turn a document signal into a frame's message, title, panes and repaint,
 * each a pure function called with fixed inputs. Text rules run under the ViewsCatalogue fixture,
 * whose catalogue renders a token as a language tag plus the token name. An expected string such
 * as "EN CTW_RX_OK" therefore shows which token was picked and in which language.
 * SetCurrentLanguage(1) switches the tag to IT for the rest of a test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <string>

#include "ViewsFixture.hpp"
#include "base/Assert.hpp"
#include "catalogue/Dictionary.hpp"
#include "views/SignalRules.hpp"

namespace Velmara {
namespace {

using S = DocSignal;

class SignalRules : public Test::ViewsCatalogue {};

// One row of the message table: the view receiving the signal, the instrument's address and name,
// and the whole text expected back.
struct MessageCase {
  ViewKind view;
  int address;
  const wchar_t* name;
  DocSignal signal;
  const wchar_t* expected;
};

class SignalMessageTable : public Test::ViewsCatalogue, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(SignalMessageTable, BuildsPrefixAndTranslatedText) {
  const MessageCase& c = GetParam();

  const std::wstring text = SignalMessage(c.view, c.address, c.name, c.signal);

  EXPECT_EQ(text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignalMessageTable,
    ::testing::Values(
        MessageCase{ViewKind::Status, 7, L"Room", S::RxOk, L"7 - Room: EN CTW_RX_OK"},
        MessageCase{ViewKind::Status, 7, L"Room", S::TyOk, L"7 - Room: EN CTW_TY_OK"},
        MessageCase{ViewKind::Status, 7, L"Room", S::Removed, L"7: EN CTW_ID_EDIT_REMOVE"},
        MessageCase{ViewKind::Status, 7, L"Room", S::TyKo, L"7 - Room: "},
        MessageCase{ViewKind::Status, 0, L"", S::Language, L"EN CTW_ID_EDIT_LANGUAGE"},
        MessageCase{ViewKind::Status, 0, L"", S::FontStatus, L"EN CTW_ID_EDIT_FONTFORSTATUS"},
        MessageCase{ViewKind::Status, 0, L"", S::FontOptions, L""},
        MessageCase{ViewKind::Options, 3, L"A", S::PlotPrinted, L"3 - A: EN CTW_ID_EDINSTR_PRINT_NEXT"},
        MessageCase{ViewKind::Options, 0, L"", S::PlotUpdate, L"EN CTW_ID_EDINSTR_UPD_NEXT"},
        MessageCase{ViewKind::Options, 0, L"", S::FontOptions, L"EN CTW_ID_EDIT_FONT_OPTION"},
        MessageCase{ViewKind::Options, 0, L"", S::IntervalDisplay, L"EN CTW_ID_EDIT_TIME_INTERVALS_AS_DHMS"},
        MessageCase{ViewKind::Options, 5, L"B", S::TyOk, L"5 - B: "},
        MessageCase{ViewKind::Serial, 0, L"", S::SerialTextGrew, L"EN CTW_Serial_Line_Troubleshooting"},
        MessageCase{ViewKind::Serial, 0, L"", S::SerialTextWrapped, L"EN CTW_Serial_Line_Troubleshooting"},
        MessageCase{ViewKind::Serial, 0, L"", S::Tick, L"???"},
        MessageCase{ViewKind::Serial, 9, L"C", S::FontOptions, L"9 - C: ???"},
        MessageCase{ViewKind::Serial, 255, L"Z", S::RhKo, L"255 - Z: EN CTW_RH_KO"}));

// Only the tag of the translated token follows the language; the address and name pass through
// unchanged.
TEST_F(SignalRules, MessageFollowsTheLanguage) {
  SetCurrentLanguage(1);

  const std::wstring text = SignalMessage(ViewKind::Status, 2, L"Cella", S::RgOk);

  EXPECT_EQ(text, L"2 - Cella: IT CTW_RG_OK");
}

struct TitleCase {
  ViewKind view;
  const wchar_t* instrument;
  const wchar_t* expected;
};

class ViewTitleTable : public Test::ViewsCatalogue, public ::testing::WithParamInterface<TitleCase> {};

// One rule for every frame, in the current language; the program form names the document,
// the program word and the instrument; the graphic view titles itself.
TEST_P(ViewTitleTable, FollowsTheLanguage) {
  const TitleCase& c = GetParam();
  SetCurrentLanguage(1);

  EXPECT_EQ(ViewTitle(c.view, L"plant.vlxd", c.instrument), c.expected);
}

// Status, Options and Serial join their token and the document name with no separator, and
// OldOptions reuses the Options token. Program puts the document first, then the token and the
// instrument, which may be empty. Graphic gives the bare document name and ignores the instrument.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewTitleTable,
    ::testing::Values(TitleCase{ViewKind::Status, L"", L"IT CTW_Status_Titleplant.vlxd"},
                      TitleCase{ViewKind::Options, L"", L"IT CTW_Options_Titleplant.vlxd"},
                      TitleCase{ViewKind::OldOptions, L"", L"IT CTW_Options_Titleplant.vlxd"},
                      TitleCase{ViewKind::Serial, L"", L"IT CTW_Serial_Line_Troubleshooting_Titleplant.vlxd"},
                      TitleCase{ViewKind::Program, L"Room 3", L"plant.vlxdIT CTW_Program_TitleRoom 3"},
                      TitleCase{ViewKind::Program, L"", L"plant.vlxdIT CTW_Program_Title"},
                      TitleCase{ViewKind::Graphic, L"Room 3", L"plant.vlxd"}));

struct PanesCase {
  bool open, rx, user, supervisor;
  const wchar_t* rxPane;
  const wchar_t* logPane;
};

// Nothing shows while closed, whatever the flags. Otherwise RX follows reception alone, and the
// log pane shows LOG2 for a supervisor, else LOG for a user, else nothing. The pointer overload
// given null also yields empty panes.
TEST(FramePanes, ShowReceptionAndTheHighestLogin) {
  const PanesCase cases[] = {
      {false, true, true, true, L"", L""},  // closed: nothing
      {true, false, false, false, L"", L""},
      {true, true, false, false, L"RX", L""},
      {true, false, true, false, L"", L"LOG"},
      {true, true, false, true, L"RX", L"LOG2"},
      {true, false, true, true, L"", L"LOG2"},  // the supervisor wins
  };
  for (const PanesCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.open << c.rx << c.user << c.supervisor);
    EXPECT_EQ(FramePanesOf(c.open, c.rx, c.user, c.supervisor), (FramePanes{c.rxPane, c.logPane}));
  }
  EXPECT_EQ(FramePanesOf(nullptr), FramePanes{});
}

// OldOptions shares the Options print title; the token is compared untranslated, with no language
// tag.
TEST_F(SignalRules, PrintTitlesFollowTheKind) {
  EXPECT_EQ(PrintTitleToken(ViewKind::Status).Text(), L"CTW_Status");
  EXPECT_EQ(PrintTitleToken(ViewKind::Options).Text(), L"CTW_Options");
  EXPECT_EQ(PrintTitleToken(ViewKind::OldOptions).Text(), L"CTW_Options");
  EXPECT_EQ(PrintTitleToken(ViewKind::Serial).Text(), L"CTW_Serial_Line_Troubleshooting");
}

// The folder is the saved path's parent after ".." is resolved, and a bare file name resolves
// against the current directory.
TEST_F(SignalRules, PrintFolderIsTheSavedDocumentsFolder) {
  const std::wstring here = std::filesystem::current_path().wstring();
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"", L""},  // never saved: the dialog chooses
      {L"/srv/plant/plant.vlxd", L"/srv/plant"},
      {L"/srv/plant/../cold/rooms.vlxd", L"/srv/cold"},
      {L"plant.vlxd", here},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(PrintFolderOf(path), folder) << std::string(path.begin(), path.end());
}

// Valid addresses run 0 to 255, as the message table uses 255. Each of these raises
// AssertionFailure with this exact message instead of returning text.
TEST_F(SignalRules, AddressOutOfRangeIsAnAssertion) {
  for (const int address : {-1, 256, 300}) {
    try {
      SignalMessage(ViewKind::Serial, address, L"", S::RxOk);
      ADD_FAILURE() << "no assertion for " << address;
    } catch (const AssertionFailure& e) {
      EXPECT_STREQ(e.what(), "Address out of range");
    }
  }
}

// A row reaction repaints just that row for a real address, but address 0 stands for the whole
// document and widens it to a whole repaint.
TEST_F(SignalRules, RowSignalForTheWholeDocumentRepaintsAll) {
  const ViewReaction row = ReactionTo(ViewKind::Status, S::RxOk);

  EXPECT_EQ(RepaintFor(row, 12), Repaint::Row);
  EXPECT_EQ(RepaintFor(row, 0), Repaint::Whole);
  EXPECT_EQ(RepaintFor(ReactionTo(ViewKind::Status, S::UserLogin), 0), Repaint::None);
}

struct ReactionCase {
  ViewKind view;
  DocSignal signal;
  ViewReaction expected;
};

class ReactionTable : public ::testing::TestWithParam<ReactionCase> {};

TEST_P(ReactionTable, MatchesTheView) { EXPECT_EQ(ReactionTo(GetParam().view, GetParam().signal), GetParam().expected); }

// Fields are positional: kMessage sets only the first flag, kRow adds a row repaint, kWhole sets
// the third flag with a whole repaint, and kRetitleWhole adds the second.
constexpr ViewReaction kNothing{};
constexpr ViewReaction kMessage{true, false, false, Repaint::None, false, false};
constexpr ViewReaction kRow{true, false, false, Repaint::Row, false, false};
constexpr ViewReaction kWhole{true, false, true, Repaint::Whole, false, false};
constexpr ViewReaction kRetitleWhole{true, true, true, Repaint::Whole, false, false};

// Here the second flag comes only with Language, the third only with a whole repaint, the fifth
// only with the serial band repaint, and the sixth only for serial FontStatus. Signals meant for
// another view, such as FontStatus in Options, give kNothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReactionTable,
    ::testing::Values(
        ReactionCase{ViewKind::Status, S::RxOk, kRow},
        ReactionCase{ViewKind::Status, S::TyOk, kRow},
        ReactionCase{ViewKind::Status, S::RhKo, kRow},
        ReactionCase{ViewKind::Status, S::TyKo, kNothing},
        ReactionCase{ViewKind::Status, S::Edited, kWhole},
        ReactionCase{ViewKind::Status, S::Removed, kWhole},
        ReactionCase{ViewKind::Status, S::FontStatus, kWhole},
        ReactionCase{ViewKind::Status, S::Language, kRetitleWhole},
        ReactionCase{ViewKind::Status, S::UserLogin, kMessage},
        ReactionCase{ViewKind::Status, S::Tick, kNothing},
        ReactionCase{ViewKind::Status, S::SerialTextGrew, kNothing},
        ReactionCase{ViewKind::Options, S::RxOk, kWhole},
        ReactionCase{ViewKind::Options, S::TyOk, kNothing},
        ReactionCase{ViewKind::Options, S::PlotPrinted, kWhole},
        ReactionCase{ViewKind::Options, S::IntervalDisplay, kWhole},
        ReactionCase{ViewKind::Options, S::Language, kRetitleWhole},
        ReactionCase{ViewKind::Options, S::RxSwitched, kMessage},
        ReactionCase{ViewKind::Options, S::FontStatus, kNothing},
        ReactionCase{ViewKind::Serial, S::RxOk, kMessage},
        ReactionCase{ViewKind::Serial, S::Language, ViewReaction{true, true, false, Repaint::None, false, false}},
        ReactionCase{ViewKind::Serial, S::FontStatus, ViewReaction{true, false, true, Repaint::Whole, false, true}},
        ReactionCase{ViewKind::Serial, S::SerialTextGrew, ViewReaction{true, false, false, Repaint::Band, true, false}},
        ReactionCase{ViewKind::Serial, S::SerialTextWrapped, ViewReaction{true, false, false, Repaint::Band, true, false}},
        ReactionCase{ViewKind::Serial, S::Edited, kNothing}));

}  // namespace
}  // namespace Velmara
