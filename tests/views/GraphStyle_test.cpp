/*
 * Checks StyleOf, which turns the stored GraphOptions and a device resolution into the font, pen
 * width, colours and axis settings used to draw. It also checks the helpers that format value and
 * time labels. Font heights scale by dpi / 96 and by a different factor on screen than on paper,
 * and line widths turn millimetres into pixels at the given dpi. A number pattern that fails
 * IsGraphNumberPattern is replaced by %5.1f.
 */
#include "views/GraphStyle.hpp"

#include <gtest/gtest.h>

#include <string>

#include "HistoryFakes.hpp"

namespace VL = Velmara;

TEST(GraphStyle, DocumentDefaultsStyleScreenAndPaper) {
  const VL::GraphOptions options;

  const VL::GraphStyle screen = VL::StyleOf(options, 96, false);
  // The printing flag of each style comes from the third argument, not from the options.
  const VL::GraphStyle paper = VL::StyleOf(options, 600, true);

  EXPECT_FALSE(screen.printing_);
  EXPECT_TRUE(paper.printing_);
  EXPECT_EQ(screen.font_.face_, L"Arial");
  EXPECT_EQ(screen.font_.weight_, 400);
  EXPECT_EQ(screen.font_.pixelHeight_, 17);  // 27 * 0.63
  EXPECT_EQ(paper.font_.pixelHeight_, 48);   // 27 * 600 / 96 * 0.29
  // Curve width is the option's millimetres times dpi / 25.4, here the default 0.5 mm.
  EXPECT_NEAR(screen.curveWidth_, 0.5 * 96 / 25.4, 1e-9);
  EXPECT_NEAR(paper.curveWidth_, 0.5 * 600 / 25.4, 1e-9);
  EXPECT_EQ(screen.colour_, (VL::GraphColour{0, 0, 0, 1}));
  EXPECT_DOUBLE_EQ(screen.timeLabelAngle_, 10);
  EXPECT_TRUE(screen.timeLabelsRightAligned_);
  EXPECT_TRUE(screen.autoRightBorder_);
  EXPECT_FALSE(screen.timeAutoSteps_);
  EXPECT_FALSE(screen.valueAutoSteps_);
  EXPECT_EQ(screen.datePattern_, L"%Y-%m-%d %H:%M:%S");
  EXPECT_EQ(screen.numberPattern_, L"%5.1f");
  EXPECT_EQ(screen.regionBackground_, (VL::GraphGradient{0, {1, 1, 0.6, 1}, {1, 1, 0.8, 1}}));
  EXPECT_EQ(screen.axisBackground_, (VL::GraphGradient{90, {0.8, 0.8, 1, 1}, {1, 0.8, 0.8, 1}}));
}

TEST(GraphStyle, OptionsReachTheStyle) {
  VL::GraphOptions options;
  options.gLF_.v_.SetFaceName(L"DejaVu Sans");
  options.gLF_.v_.lfHeight = -40;
  options.gLF_.v_.lfWeight = 700;
  options.gLF_.v_.lfItalic = 1;
  options.gRGB_.v_ = 0x00336699;  // 0x00BBGGRR
  options.gphLTh_.v_ = 1.0f;
  options.gphDAg_.v_ = 45.0f;
  options.gphDRA_.v_ = false;
  options.gphRSp_.v_ = true;
  options.gphIsP_.v_ = true;  // ignored: the caller says whether it prints
  options.dteFmt_.v_.s_ = L"%H:%M\n%d/%m";
  options.gphNFm_.v_ = L"%s";

  // At 192 dpi the scale is 2, and heights are cut down rather than rounded: 40 * 2 * 0.63 = 50.4
  // becomes 50, as 48.94 becomes 48 on paper.
  const VL::GraphStyle s = VL::StyleOf(options, 192, false);

  EXPECT_FALSE(s.printing_);
  EXPECT_EQ(s.font_, (VL::GraphFont{L"DejaVu Sans", 50, 700, true, false, false}));  // 40 * 2 * 0.63
  // The colour is read low byte first, 0x99 red, 0x66 green and 0x33 blue, each scaled to 0..1.
  EXPECT_DOUBLE_EQ(s.colour_.r_, 0x99 / 255.0);
  EXPECT_DOUBLE_EQ(s.colour_.g_, 0x66 / 255.0);
  EXPECT_DOUBLE_EQ(s.colour_.b_, 0x33 / 255.0);
  EXPECT_NEAR(s.curveWidth_, 192 / 25.4, 1e-9);
  EXPECT_DOUBLE_EQ(s.timeLabelAngle_, 45);
  EXPECT_FALSE(s.timeLabelsRightAligned_);
  EXPECT_FALSE(s.autoRightBorder_);
  EXPECT_TRUE(s.valueAutoSteps_);
  EXPECT_EQ(s.datePattern_, L"%H:%M\n%d/%m");
  EXPECT_EQ(s.numberPattern_, L"%5.1f");  // "%s" would read a text that is not there
}

TEST(GraphStyle, NumberPatternsAreOneConversionOfADouble) {
  struct Case {
    const wchar_t* pattern;
    bool ok;
  };
  // Accepted patterns hold exactly one floating conversion (f, e, g or A), with flags, a modest
  // width and precision, and any literal text or %%. Rejected patterns have no conversion, or an
  // integer, string or count conversion, or two conversions. A * width, a width of 999, a
  // precision of 100, a length modifier or an unfinished conversion are also rejected.
  const Case cases[] = {
      {L"%5.1f", true},  {L"%.2e", true},  {L"%g °C", true}, {L"100%% %-+08.3f", true},
      {L"%A", true},     {L"", false},     {L"100%%", false}, {L"%d", false},
      {L"%s", false},    {L"%n", false},   {L"%f %f", false}, {L"%*f", false},
      {L"%999f", false}, {L"%.100f", false}, {L"%lf", false}, {L"%5.1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.pattern).size());

    EXPECT_EQ(VL::IsGraphNumberPattern(c.pattern), c.ok);
  }
  EXPECT_EQ(VL::GraphNumberText(L"%5.1f", 21.46), L" 21.5");
  EXPECT_EQ(VL::GraphNumberText(L"%g °C", 21.5), L"21.5 °C");
  // The rejected pattern is not used; the value is formatted with %5.1f, width 5, so 21.46 gives "
  // 21.5".
  EXPECT_EQ(VL::GraphNumberText(L"%s", 21.46), L" 21.5");
}

TEST(GraphStyle, TimeLabelsKeepTheLineBreaksOfThePattern) {
  const VL::Test::RomeClock clock;

  // Unlike TimeText of the options table, line breaks in the pattern, \n or \r\n, reach the label
  // unchanged.
  EXPECT_EQ(VL::GraphTimeLabelText(1299225903, L"%H:%M\n%d/%m"), L"09:05\n04/03");
  EXPECT_EQ(VL::GraphTimeLabelText(1299225903, L"%Y-%m-%d %H:%M:%S"), L"2011-03-04 09:05:03");
  EXPECT_EQ(VL::GraphTimeLabelText(1299225903, L"\r\n%H"), L"\r\n09");
}
