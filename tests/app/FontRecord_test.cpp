/*
 * Tests the conversion between a Qt font and the document's LOGFONTW record, in both directions.
 * FillRecord writes height, width, weight, italic, underline and face into an existing record and
 * leaves the other fields as they were. FontOf builds the QFont for drawing, and DialogFontOf
 * builds the one the font dialog opens on. ColourOf and RgbOf convert between a packed colour
 * value and QColor.
 */
#include "app/FontRecord.hpp"

#include <gtest/gtest.h>

#include <string>

#include <QFontDatabase>

#include "document/LOGFONTW.hpp"

namespace Velmara {
namespace {

// What a person picks in the font dialog, and the record the document keeps of it.
struct ToRecordCase {
  // Becomes the test instance's name through the generator lambda, so it must be unique and hold
  // only letters, digits or underscores.
  const char* name;
  double points;  // 0: the size is given in pixels
  int pixels;
  QFont::Weight weight;
  bool italic;
  bool underline;
  // Expected lfHeight, negative for a character height in pixels; for example 11 points * 96 / 72
  // = 14.67 rounds to 15 and gives -15.
  std::int32_t height;
  // Expected lfWeight: in these cases QFont::Normal gives 400, Bold 700 and Light 300.
  std::int32_t recordWeight;
};

class FontToRecord : public ::testing::TestWithParam<ToRecordCase> {};

TEST_P(FontToRecord, FillsHeightWeightStyleAndFace) {
  const ToRecordCase& c = GetParam();
  QFont font(QStringLiteral("DejaVu Sans"));
  // A positive point size wins; otherwise the pixel size is set, which FillRecord must keep as it
  // is (17 gives -17).
  if (c.points > 0) font.setPointSizeF(c.points); else font.setPixelSize(c.pixels);
  font.setWeight(c.weight);
  font.setItalic(c.italic);
  font.setUnderline(c.underline);
  LOGFONTW record;
  record.lfCharSet = 1;  // a field Qt does not know

  FillRecord(font, record);

  EXPECT_EQ(record.lfHeight, c.height);
  // FillRecord always writes a width of 0, whatever the font.
  EXPECT_EQ(record.lfWidth, 0);
  EXPECT_EQ(record.lfWeight, c.recordWeight);
  EXPECT_EQ(record.lfItalic, c.italic ? 1 : 0);
  EXPECT_EQ(record.lfUnderline, c.underline ? 1 : 0);
  EXPECT_EQ(record.FaceName(), L"DejaVu Sans");
  // Still 1, so FillRecord touches only the fields it converts.
  EXPECT_EQ(record.lfCharSet, 1);
}

// Points become pixels at 96 per inch, rounded to the nearest.
INSTANTIATE_TEST_SUITE_P(
    FontRecord, FontToRecord,
    ::testing::Values(ToRecordCase{"TwelvePoints", 12, 0, QFont::Normal, false, false, -16, 400},
                      ToRecordCase{"NinePoints", 9, 0, QFont::Normal, false, false, -12, 400},
                      ToRecordCase{"ElevenPointsRoundUp", 11, 0, QFont::Normal, false, false, -15, 400},
                      ToRecordCase{"PixelsKept", 0, 17, QFont::Normal, false, false, -17, 400},
                      ToRecordCase{"Bold", 10, 0, QFont::Bold, false, false, -13, 700},
                      ToRecordCase{"Light", 10, 0, QFont::Light, false, false, -13, 300},
                      ToRecordCase{"ItalicUnderlined", 8, 0, QFont::Normal, true, true, -11, 400}),
    [](const auto& c) { return std::string(c.param.name); });

// A record as the document stores it, and the Qt font FontOf must give for it.
struct FromRecordCase {
  const char* name;
  std::int32_t height;
  std::int32_t weight;
  std::uint8_t italic;
  std::uint8_t underline;
  int pixels;  // -1: the default size stays
  // Expected QFont::weight(); record weights are clamped to Qt's range.
  int qtWeight;
};

class RecordToFont : public ::testing::TestWithParam<FromRecordCase> {};

TEST_P(RecordToFont, GivesTheQtFont) {
  const FromRecordCase& c = GetParam();
  LOGFONTW record;
  record.lfHeight = c.height;
  record.lfWeight = c.weight;
  record.lfItalic = c.italic;
  record.lfUnderline = c.underline;
  record.SetFaceName(L"DejaVu Serif");

  const QFont font = FontOf(record);

  EXPECT_EQ(font.family(), "DejaVu Serif");
  EXPECT_EQ(font.pixelSize(), c.pixels);
  EXPECT_EQ(font.weight(), c.qtWeight);
  EXPECT_EQ(font.italic(), c.italic != 0);
  EXPECT_EQ(font.underline(), c.underline != 0);
}

// A negative (character) and a positive (cell) height both become a pixel size of their magnitude,
// so -17 gives 17 and 20 gives 20. A height of 0 leaves pixelSize() at -1, a weight of 0 reads as
// 400, and 1000 is capped at 900.
INSTANTIATE_TEST_SUITE_P(
    FontRecord, RecordToFont,
    ::testing::Values(FromRecordCase{"CharacterHeight", -17, 700, 1, 0, 17, 700},
                      FromRecordCase{"CellHeight", 20, 400, 0, 1, 20, 400},
                      FromRecordCase{"NoHeightKeepsTheDefaultSize", 0, 400, 0, 0, -1, 400},
                      FromRecordCase{"NoWeightIsRegular", -13, 0, 0, 0, 13, 400},
                      FromRecordCase{"HeavierThanQtIsBlack", -13, 1000, 0, 0, 13, 900}),
    [](const auto& c) { return std::string(c.param.name); });

// FontOf followed by FillRecord must give back a record equal to the one it started from, field by
// field through LOGFONTW's operator==.
TEST(FontRecord, ARecordSurvivesTheQtForm) {
  LOGFONTW record;
  record.lfHeight = -17;
  record.lfWeight = 700;
  record.lfItalic = 1;
  record.SetFaceName(L"DejaVu Sans");

  LOGFONTW back;
  FillRecord(FontOf(record), back);

  EXPECT_EQ(back, record);
}

// The font dialog opens on the record's font: in points, of a family it lists, and what it
// gives back unchanged is the same record.
TEST(FontRecord, DialogOpensOnTheRecordsFont) {
  struct Case {
    const wchar_t* face;
    std::int32_t height;
    double points;
  };
  // Pixels become points at 96 per inch: 20 * 72 / 96 = 15 and 13 * 72 / 96 = 9.75. An unknown
  // face and an empty face must both fall back to a family the database lists, yet the height
  // still comes back unchanged.
  for (const Case& c : {Case{L"DejaVu Sans", -20, 15}, Case{L"No Such Family", -16, 12}, Case{L"", -13, 9.75}}) {
    LOGFONTW record;
    record.lfHeight = c.height;
    record.lfWeight = 400;
    record.SetFaceName(c.face);

    const QFont font = DialogFontOf(record);

    EXPECT_DOUBLE_EQ(font.pointSizeF(), c.points);
    // The family is streamed on failure so the fallback that was chosen shows in the output.
    EXPECT_TRUE(QFontDatabase::families().contains(font.family())) << font.family().toStdString();
    LOGFONTW back;
    FillRecord(font, back);
    EXPECT_EQ(back.lfHeight, c.height);
  }
}

// The low byte is red, the next green and the third blue: 0x00336699 gives red 0x99, green 0x66
// and blue 0x33.
TEST(FontRecord, ColoursAreBlueGreenRedFromTheHighByteDown) {
  struct {
    unsigned long rgb;
    QColor colour;
  } const cases[] = {{0x00000000, QColor(0, 0, 0)},       {0x000000FF, QColor(255, 0, 0)},
                     {0x0000FF00, QColor(0, 255, 0)},     {0x00FF0000, QColor(0, 0, 255)},
                     {0x00336699, QColor(0x99, 0x66, 0x33)}, {0x00FFFFFF, QColor(255, 255, 255)}};

  for (const auto& c : cases) {
    // Prints the packed value with any failure, because the loop runs every case in one test.
    SCOPED_TRACE(c.rgb);
    EXPECT_EQ(ColourOf(c.rgb), c.colour);
    // Checks the reverse direction too, so each pair must convert exactly both ways.
    EXPECT_EQ(RgbOf(c.colour), c.rgb);
  }
}

}  // namespace
}  // namespace Velmara
