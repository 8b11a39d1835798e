/*
 * Covers password scrambling, the stored password versions and the access rules. Scrambling must
 * be its own inverse, change only the low byte of each character, and leave a character alone when
 * its low byte is zero or would become zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/PassWrap.hpp"
#include "document/Rights.hpp"

namespace Velmara {
namespace {

// Builds the per-position key the tests expect: position times kScrambleMul plus kScrambleAdd, cut
// to one byte. Because 256 × kScrambleMul always wraps to zero in the low byte, the key repeats
// every 256 positions.
unsigned KeyAt(std::size_t i) { return (static_cast<unsigned>(i) * kScrambleMul + kScrambleAdd) & 0xFF; }

TEST(PassWrap, ScramblingTwiceGivesTheTextBack) {
  // The 300-character text passes the point where the keys repeat. The accented, euro, CJK and
  // emoji texts put bits above the low byte that must come back untouched.
  const std::wstring texts[] = {L"", L"a", L"secret", L"P\u00e4ssw\u00f6rd\u20ac", L"\u4e2d\u6587\U0001F600",
                                std::wstring(300, L'x')};
  for (const std::wstring& text : texts) {
    const std::wstring scrambled = Scramble(text);

    EXPECT_EQ(Scramble(scrambled), text);
    ASSERT_EQ(scrambled.size(), text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
      EXPECT_EQ(scrambled[i] & ~0xFF, text[i] & ~0xFF) << "high part kept at " << i;
  }
  EXPECT_NE(Scramble(L"secret"), L"secret");
}

TEST(PassWrap, CharactersThatWouldBecomeZeroOrAreZeroStayUnchanged) {
  std::wstring text;
  // The first two characters have a low byte equal to their key, so scrambling would turn it into
  // zero; the third has a zero low byte. All three must stay as they are, and scrambling must
  // still be its own inverse.
  text.push_back(static_cast<wchar_t>(KeyAt(0)));           // low byte equals the key
  text.push_back(static_cast<wchar_t>(0x0100 | KeyAt(1)));  // the same with a high byte
  text.push_back(static_cast<wchar_t>(0x4E00));             // low byte zero
  text.push_back(L'z');

  const std::wstring scrambled = Scramble(text);

  EXPECT_EQ(scrambled.substr(0, 3), text.substr(0, 3));
  EXPECT_NE(scrambled[3], L'z');
  EXPECT_EQ(Scramble(scrambled), text);
}

TEST(PassWrap, VersionsOneAndTwoAreTheOnlyStoredForms) {
  // Version 1 stores the text as it is and version 2 stores it scrambled. Any other version, such
  // as 0, 3 or 25, must throw BadPassVersion.
  EXPECT_EQ(PassFromStored(L"plain", 1), L"plain");
  EXPECT_EQ(PassFromStored(PassToStored(L"plain", 2), 2), L"plain");
  for (unsigned version : {0u, 3u, 25u}) EXPECT_THROW(PassFromStored(L"x", version), BadPassVersion);
}

TEST(Rights, AccessAndSupervisorRules) {
  struct Case {
    bool user, sup, userEmpty, supEmpty, access, supervisor;
  };
  // Access is true when user or sup is set, or when userEmpty is true; SupervisorRights is true
  // when sup or supEmpty is. The fifth row shows that supEmpty alone grants supervisor rights but
  // not access.
  const Case cases[] = {
      {false, false, true, true, true, true},    {false, false, false, false, false, false},
      {true, false, false, false, true, false},  {false, true, false, false, true, true},
      {false, false, false, true, false, true},  {true, false, false, true, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Access(c.user, c.sup, c.userEmpty), c.access);
    EXPECT_EQ(SupervisorRights(c.sup, c.supEmpty), c.supervisor);
  }
}

}  // namespace
}  // namespace Velmara
