/*
 * Checks three helpers: one unpacks a stored colour into red, green and blue; one turns a font
 * record into a FontSpec whose height and weight stay drawable; one reduces menu texts to plain
 * words for status lines.
 */
#include <gtest/gtest.h>

#include "views/ViewBasics.hpp"

namespace Velmara {
namespace {

TEST(ViewBasics, StoredColourIsBlueGreenRed) {
  // The lowest byte is red and the highest byte is dropped: 0x00336699 gives red 0x99, green 0x66
  // and blue 0x33.
  EXPECT_EQ(RgbOfColorRef(0x00336699), (Rgb{0x99, 0x66, 0x33}));
  EXPECT_EQ(RgbOfColorRef(0xFF000000), (Rgb{0, 0, 0}));
}

TEST(ViewBasics, FontRecordGivesHeightInViewUnits) {
  LOGFONTW font = DefaultFontA();
  font.lfWeight = 700;
  font.lfItalic = 1;

  const FontSpec spec = FontSpecOf(font);

  EXPECT_EQ(spec.face_, font.FaceName());
  EXPECT_EQ(spec.height_, 27);
  EXPECT_FALSE(spec.cellHeight_);
  EXPECT_EQ(spec.weight_, 700);
  EXPECT_TRUE(spec.italic_);
  EXPECT_FALSE(spec.underline_);
}

TEST(ViewBasics, FontRecordEdgesStayDrawable) {
  LOGFONTW font;
  font.lfHeight = 0;
  font.lfWeight = 0;
  // A zero height falls back to 27, and a zero weight falls back to 400.
  EXPECT_EQ(FontSpecOf(font).height_, 27);
  EXPECT_EQ(FontSpecOf(font).weight_, 400);

  font.lfHeight = 40;
  font.lfWeight = 1000;
  // A positive height is taken as a cell height, and a weight above 900 is cut to 900.
  EXPECT_EQ(FontSpecOf(font).height_, 40);
  EXPECT_TRUE(FontSpecOf(font).cellHeight_);
  EXPECT_EQ(FontSpecOf(font).weight_, 900);
}

}  // namespace
}  // namespace Velmara

namespace Velmara {
namespace {

struct MenuTextCase {
  std::wstring menu;
  std::wstring plain;
};

class PlainMenuTextTable : public ::testing::TestWithParam<MenuTextCase> {};

TEST_P(PlainMenuTextTable, StatusLinesShowMenuTextsAsWords) {
  EXPECT_EQ(PlainMenuText(GetParam().menu), GetParam().plain);
}

// Each single & is dropped and && becomes &; a tab ends the text and trailing spaces go, so
// "Progra&m\t Ctrl+M" gives "Program".
INSTANTIATE_TEST_SUITE_P(Cases, PlainMenuTextTable,
                         ::testing::Values(MenuTextCase{L"&Edit\tCtrl+E", L"Edit"},
                                           MenuTextCase{L"User &login", L"User login"},
                                           MenuTextCase{L"Progra&m\t Ctrl+M", L"Program"},
                                           MenuTextCase{L"Save && close", L"Save & close"},
                                           MenuTextCase{L"Font for status ", L"Font for status"},
                                           MenuTextCase{L"trailing &", L"trailing"},
                                           MenuTextCase{L"", L""},
                                           MenuTextCase{L"\tCtrl+E", L""}));

}  // namespace
}  // namespace Velmara
