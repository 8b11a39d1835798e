/*
 * Checks the three default fonts field by field and the two fixed-size byte forms of a LOGFONTW.
 * The 92-byte form stores each face unit as two little-endian bytes and round-trips exactly, while
 * the 60-byte form keeps one byte per face unit and drops the high byte.
 */
#include <gtest/gtest.h>

#include "document/LOGFONTW.hpp"

namespace Velmara {
namespace {

TEST(LOGFONTW, DefaultsHaveTheirFixedValues) {
  struct Case {
    LOGFONTW font;
    int height;
  };
  // The three defaults differ only in height: -27 for A and G, -20 for P.
  const Case cases[] = {{DefaultFontA(), -27}, {DefaultFontG(), -27}, {DefaultFontP(), -20}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.font.lfHeight, c.height);
    // OR-ing several fields checks them at once, since the result is zero only when each of them
    // is zero.
    EXPECT_EQ(c.font.lfWidth | c.font.lfEscapement | c.font.lfOrientation, 0);
    EXPECT_EQ(c.font.lfWeight, 400);
    EXPECT_EQ(c.font.lfItalic | c.font.lfUnderline | c.font.lfStrikeOut | c.font.lfCharSet, 0);
    EXPECT_EQ(c.font.lfOutPrecision, 3);
    EXPECT_EQ(c.font.lfClipPrecision, 2);
    EXPECT_EQ(c.font.lfQuality, 1);
    EXPECT_EQ(c.font.lfPitchAndFamily, 34);
    EXPECT_EQ(c.font.FaceName(), L"Arial");
  }
}

TEST(LOGFONTW, NinetyTwoByteLayoutIsLittleEndianWithUtf16Face) {
  LOGFONTW f = DefaultFontP();
  f.lfWidth = 0x01020304;
  f.lfStrikeOut = 1;
  f.lfFaceName[20] = u'\u00e9';  // after the terminator: kept as it is

  const auto b = ToBytes92(f);

  EXPECT_EQ(b.size(), 92u);
  // -20 is 0xFFFFFFEC, so its low byte comes first and byte 3 holds the top 0xFF. In the same way,
  // 0x01020304 at offset 4 puts 0x04 at 4 and 0x01 at 7.
  EXPECT_EQ(b[0], 0xEC);  // -20
  EXPECT_EQ(b[3], 0xFF);
  EXPECT_EQ(b[4], 0x04);
  EXPECT_EQ(b[7], 0x01);
  EXPECT_EQ(b[16], 0x90);  // 400
  EXPECT_EQ(b[17], 0x01);
  EXPECT_EQ(b[22], 1);
  EXPECT_EQ(b[24], 3);
  EXPECT_EQ(b[27], 34);
  EXPECT_EQ(b[28], 'A');
  EXPECT_EQ(b[29], 0);
  EXPECT_EQ(b[30], 'r');
  // Face unit 20 sits at 28 + 2 × 20 = 68. It lies past the terminator, so the round trip shows
  // the whole array is stored and not just the name.
  EXPECT_EQ(b[28 + 40], 0xE9);
  EXPECT_EQ(FromBytes92(b.data()), f);
}

TEST(LOGFONTW, SixtyByteFormKeepsTheLowHalfOfTheFace) {
  LOGFONTW f = DefaultFontA();
  f.SetFaceName(L"Caf\u00e9 \u0141");

  const auto b = ToBytes60(f);
  const LOGFONTW back = FromBytes60(b.data());

  EXPECT_EQ(b.size(), 60u);
  // The face starts at 28 with one byte per unit, so é (unit 3) lands at 31 and U+0141 (unit 5) at
  // 33. Only 0x41 is kept there, which reads back as 'A'.
  EXPECT_EQ(b[31], 0xE9);
  EXPECT_EQ(b[33], 0x41);  // U+0141 keeps 0x41 only
  EXPECT_EQ(back.FaceName(), L"Caf\u00e9 A");
  EXPECT_EQ(back.lfHeight, f.lfHeight);
  EXPECT_EQ(back.lfPitchAndFamily, f.lfPitchAndFamily);
}

}  // namespace
}  // namespace Velmara
