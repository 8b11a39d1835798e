/*
 * Tests the helpers behind the instrument, type and language pickers. Entries are built from a
 * network map of address to name, the chosen text is read back as an address, a type code is
 * matched exactly, and a listed language is chosen. Typed addresses are parsed and accepted only
 * when they are on offer.
 */
#include "catalogue/PickChoices.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include <boost/lexical_cast.hpp>

#include "base/Utf8.hpp"

namespace VL = Velmara;

TEST(PickChoices, InstrumentEntriesListFreeOrUsedAddresses) {
  const std::map<int, std::wstring> network{{7, L"Cella 7"}, {12, L"Cella 12"}, {254, L"Last"}};

  // Mode 1 lists the free addresses from 1 to 254, and mode 2 lists the used ones as a three-digit
  // address, a dash and the name.
  const auto free = VL::InstrPickEntries(network, 1);
  const auto used = VL::InstrPickEntries(network, 2);
  const auto freeOnEmpty = VL::InstrPickEntries({}, 1);

  EXPECT_EQ(used, (std::vector<std::wstring>{L"007 - Cella 7", L"012 - Cella 12", L"254 - Last"}));
  // 254 addresses less the 3 used gives 251. Since 7 is used, index 6 holds 008.
  ASSERT_EQ(free.size(), 251u);
  EXPECT_EQ(free[6], L"008");
  ASSERT_EQ(freeOnEmpty.size(), 254u);
  EXPECT_EQ(freeOnEmpty.front(), L"001");
  EXPECT_EQ(freeOnEmpty.back(), L"254");
  EXPECT_TRUE(VL::InstrPickEntries({}, 2).empty());
}

TEST(PickChoices, ConfirmedInstrumentTextGivesTheAddress) {
  const struct {
    const wchar_t* text;
    int address;
  } cases[] = {{L"012 - Name", 12}, {L"7", 7}, {L"254", 254}, {L"0071", 7}};

  for (const auto& c : cases) EXPECT_EQ(VL::InstrPickAddress(c.text), c.address);
}

TEST(PickChoices, ConfirmedInstrumentTextThatIsNoNumberThrows) {
  for (const wchar_t* text : {L"", L"abc", L"1a", L" 7", L"7 -"})
    EXPECT_THROW(VL::InstrPickAddress(text), boost::bad_lexical_cast) << text;
}

TEST(PickChoices, TypeChoiceNeedsAnExactCode) {
  const std::vector<std::wstring> codes{L"K631B5", L"K632B1"};

  // Only an exact, case-sensitive match returns the code; anything else returns an empty string.
  EXPECT_EQ(VL::InstrTypeChoice(codes, L"K632B1"), L"K632B1");
  EXPECT_EQ(VL::InstrTypeChoice(codes, L"k632b1"), L"");
  EXPECT_EQ(VL::InstrTypeChoice(codes, L"K632B"), L"");
  EXPECT_EQ(VL::InstrTypeChoice({}, L""), L"");
}

TEST(PickChoices, LanguageChoiceChangesOnlyToAnotherListedLanguage) {
  const auto entries = VL::LanguageEntries({{L"en", L"English"}, {L"it", L"Italiano"}});
  ASSERT_EQ(entries, (std::vector<std::wstring>{L"en : English", L"it : Italiano"}));
  const struct {
    const wchar_t* text;
    int before;
    bool changed;
    int after;
  } cases[] = {
      {L"it : Italiano", 0, true, 1}, {L"en : English", 1, true, 0},
      {L"en : English", 0, false, 0}, {L"Italiano", 0, false, 0},
      {L"it : Italiano", 5, true, 1},
  };

  for (const auto& c : cases) {
    int language = c.before;

    EXPECT_EQ(VL::LanguageChoice(entries, c.text, language), c.changed) << VL::ToUtf8(c.text);
    EXPECT_EQ(language, c.after);
  }
}

TEST(PickChoices, TypedAddressIsReadAndMustBeOnOffer) {
  const std::map<int, std::wstring> network{{7, L"Ripening"}, {12, L"Cold"}, {254, L"Last"}};
  struct Case {
    const wchar_t* typed;
    int mode;
    std::optional<int> address;
  };
  // Typed text may have blanks around the number and a trailing " - name" or " -". Mode 0 accepts
  // only used addresses, and mode 1 accepts only free ones from 1 to 254.
  const Case cases[] = {
      {L"7", 0, 7},          {L"007", 0, 7},      {L" 12 ", 0, 12},      {L"007 - Ripening", 0, 7},
      {L"254", 0, 254},      {L"8", 0, {}},       {L"8", 1, 8},          {L"7", 1, {}},
      {L"0", 1, {}},         {L"255", 1, {}},     {L"1000", 1, {}},      {L"", 0, {}},
      {L"   ", 0, {}},       {L"7x", 0, {}},      {L"x7", 0, {}},        {L"-7", 1, {}},
      {L"12 -", 0, 12},      {L"12 Cold", 0, {}},
  };
  for (const Case& c : cases) {
    const auto address = VL::InstrPickTyped(c.typed, network, c.mode);
    EXPECT_EQ(address, c.address) << VL::ToUtf8(c.typed) << " mode " << c.mode;
  }
}
