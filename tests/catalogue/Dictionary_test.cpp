/*
 * Tests dictionary lookups on the catalogue loaded by the LoadedCatalogue fixture, where each
 * translation is a language prefix plus the token name, such as "EN CTW_OK". Tokens are found by
 * name or by position, texts are read in the current language or in a given one, and the current
 * language falls back to the first one when asked for an index outside the list. Other tests
 * replace the Italian translation file and call Reload to check record matching. They also cover
 * mapping status-bar prompts back to tokens and the registry that StaticDictInd objects fill as
 * they are constructed.
 */
#include "catalogue/Dictionary.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "LoadedCatalogue.hpp"
#include "catalogue/DictTokens.hpp"
#include "catalogue/PromptTable.hpp"

namespace VL = Velmara;
using VL::Test::El;
using VL::Test::XmlFile;

namespace {

class Dictionary : public VL::Test::LoadedCatalogue {};

}  // namespace

TEST_F(Dictionary, LooksUpTokensAndPositionsInTheCurrentLanguage) {
  // A position indexes the token list, and TextAtIn takes a language index as its second argument:
  // 0 is English and 1 is Italian in this set.
  const std::size_t ok = VL::TokenPosition(VL::CTW_OK);

  EXPECT_EQ(VL::Translate(VL::CTW_OK), L"EN CTW_OK");
  EXPECT_EQ(VL::TextAt(ok), L"EN CTW_OK");
  EXPECT_EQ(VL::TextAtIn(ok, 1), L"IT CTW_OK");
  EXPECT_EQ(VL::FindToken(L"CTW_OK"), std::make_pair(true, ok));
  // Token names are matched case-sensitively, so the lower-case spelling is not found.
  EXPECT_FALSE(VL::FindToken(L"ctw_ok").first);
  EXPECT_THROW(VL::Translate(L"CTW_NOT_A_TOKEN"), VL::DictBadPos);
  EXPECT_THROW(VL::TokenPosition(L""), VL::DictBadPos);
  // A position one past the token count, and language index 2 when only two languages exist, raise
  // out_of_range rather than DictBadPos.
  EXPECT_THROW(VL::TextAt(set_.Tokens().size()), std::out_of_range);
  EXPECT_THROW(VL::TextAtIn(ok, 2), std::out_of_range);
}

TEST_F(Dictionary, SetCurrentLanguageFallsBackToTheFirstOutsideTheList) {
  const struct {
    int asked;
    int got;
  } cases[] = {{1, 1}, {0, 0}, {2, 0}, {-1, 0}};

  for (const auto& c : cases) {
    // The other language is selected first, so the checked result comes from the second call and
    // not from whatever the previous case left.
    VL::SetCurrentLanguage(1 - c.got);  // start from the other language
    VL::SetCurrentLanguage(c.asked);

    EXPECT_EQ(VL::CurrentLanguage(), c.got) << c.asked;
    EXPECT_EQ(VL::Translate(VL::CTW_Cancel), c.got == 0 ? L"EN CTW_Cancel" : L"IT CTW_Cancel");
  }
}

TEST_F(Dictionary, LanguagesKeepFileOrder) {
  EXPECT_EQ(VL::Languages(), (VL::LanguageList{{L"en", L"English"}, {L"it", L"Italiano"}}));
}

TEST_F(Dictionary, TranslationsInAnyOrderGiveTheSameTexts) {
  // The Italian records are written in reverse token order, so lookups must match records by their
  // tokRef name and not by their place in the file.
  auto reversed = set_.Tokens();
  std::reverse(reversed.begin(), reversed.end());
  set_["chkTrTo_it.xml"] = VL::Test::TranslationFile(reversed, "IT ");
  Reload();

  for (const auto& token : set_.Tokens())
    ASSERT_EQ(VL::ToUtf8(VL::TextAtIn(VL::TokenPosition(VL::FromUtf8(token)), 1)), "IT " + token);
}

TEST_F(Dictionary, OddTranslationRecords) {
  // The record of CTW_Type is replaced by a second one for CTW_Add: the count still fits,
  // the later CTW_Add text wins and CTW_Type is left empty. Two more have no text.
  std::string body;
  for (const auto& token : set_.Tokens()) {
    if (token == "CTW_Type")
      body += El("trTok", El("tokRef", "CTW_Add") + El("tokTr", "second"));
    else if (token == "CTW_Name")
      body += El("trTok", El("tokRef", token) + "<tokTr/>");
    else if (token == "CTW_Link")
      body += El("trTok", El("tokRef", token) + El("tokTr", "<b>bold</b>"));
    else
      body += El("trTok", El("tokRef", token) + El("tokTr", "IT " + token));
  }
  set_["chkTrTo_it.xml"] = XmlFile("translations", body);
  Reload();
  // Italian is selected after Reload, so the lookups read the replaced file.
  VL::SetCurrentLanguage(1);

  EXPECT_EQ(VL::Translate(VL::CTW_Add), L"second");
  EXPECT_EQ(VL::Translate(VL::CTW_Type), L"");
  // An empty tokTr gives "_", and so does the CTW_Link record whose tokTr holds markup. CTW_Type
  // gives an empty string because no record names it.
  EXPECT_EQ(VL::Translate(VL::CTW_Name), L"_");
  EXPECT_EQ(VL::Translate(VL::CTW_Link), L"_");
}

TEST_F(Dictionary, PromptTextsLeadToTheirTokens) {
  const struct {
    const wchar_t* prompt;
    bool found;
    const VL::StaticDictInd* token;
  } cases[] = {
      {L"Open this document", true, &VL::CTW_TBL_ID_FILE_MRU_FILE16},
      {L"Arrange windows as non-overlapping tiles", true, &VL::CTW_TBL_ID_WINDOW_TILE_VERT},
      {L"Create a new document", true, &VL::CTW_TBL_ID_FILE_NEW},
      {L"Edit a single instrument", true, &VL::CTW_TBL_ID_EDIT_EDIT},
      {L"Select the language", true, &VL::CTW_TBL_ID_EDIT_LANGUAGE},
      {L"Edit a single instrument\nEdit", false, nullptr},
      {L"", false, nullptr},
  };

  for (const auto& c : cases) {
    // PromptTranslation matches the whole prompt text. A text that still carries its "\nEdit"
    // tail, and an empty text, are not found.
    const auto [found, pos] = VL::PromptTranslation(c.prompt);

    EXPECT_EQ(found, c.found) << VL::ToUtf8(c.prompt);
    if (c.found) {
      // pos is checked only when a match is expected, because the cases give no position for a
      // miss.
      EXPECT_EQ(pos, VL::TokenPosition(*c.token)) << VL::ToUtf8(c.prompt);
    }
  }
}

// StringTablePrompt needs no loaded catalogue, so this is a plain TEST without the fixture.
TEST(PromptTable, StatusPromptIsTheStringTableTextUpToItsFirstLineBreak) {
  const struct {
    int number;
    const wchar_t* prompt;
  } cases[] = {
      {57600, L"Create a new document"},        // a framework number: "...\nNew"
      {32772, L"Add an instrument to the list"},  // a program number: "...\nAdd"
      {32808, L"Login / logout"},               // no line break: the whole text
      {32774, L""},                             // no string-table entry
  };

  for (const auto& c : cases) EXPECT_EQ(VL::StringTablePrompt(c.number), c.prompt) << c.number;
}

TEST(StaticDictInd, ProgramTokensAreRegisteredOnceInOrder) {
  const auto& tokens = VL::RegisteredTokens();

  // The count and the first and last entries pin the registration order. An empty repetition text
  // means no token is registered twice.
  ASSERT_EQ(tokens.size(), 289u);
  EXPECT_EQ(tokens.front(), L"CTW_ID_APP_EXIT");
  EXPECT_EQ(tokens.back(), L"CTW_Settings_Differ");
  EXPECT_EQ(VL::TokenRepetitionText(), L"");
}

TEST(StaticDictInd, RepeatedRegistrationsAreListedWhileTheyLive) {
  {
    // Each StaticDictInd registers its token when it is constructed. While these three live, the
    // two tokens already registered are listed as repeats in construction order, and the new token
    // is appended at the end.
    const VL::StaticDictInd first(L"CTW_OK");
    const VL::StaticDictInd second(L"CTW_Cancel");
    const VL::StaticDictInd fresh(L"CTW_TEST_ONLY");

    EXPECT_EQ(VL::TokenRepetitionText(), L"'CTW_OK','CTW_Cancel'");
    EXPECT_EQ(VL::RegisteredTokens().back(), L"CTW_TEST_ONLY");
  }

  // When the scope ends, all three registrations are removed and the original list is back.
  EXPECT_EQ(VL::TokenRepetitionText(), L"");
  EXPECT_EQ(VL::RegisteredTokens().back(), L"CTW_Settings_Differ");
}
