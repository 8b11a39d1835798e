/*
 * Converts the document's LOGFONTW records and 0x00BBGGRR colours to and from QFont and QColor,
 * turning pixels into points and back at a fixed 96 pixels per inch.
 */
#include "app/FontRecord.hpp"

#include <QFontInfo>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/LOGFONTW.hpp"

namespace Velmara {

namespace {
// 96 pixels per inch over 72 points per inch: 12 points are 16 pixels.
constexpr double kPixelsPerPoint = 96.0 / 72.0;
}

QFont FontOf(const LOGFONTW& record) {
  QFont font;
  const QString face = QString::fromStdWString(record.FaceName());
  if (!face.isEmpty()) font.setFamily(face);
  // The sign is dropped: -16 and 16 both become 16 pixels.
  if (record.lfHeight != 0) font.setPixelSize(std::abs(record.lfHeight));
  // Weights outside 100 to 900 are pulled in, so 1000 becomes 900; 0 keeps Qt's default weight.
  if (record.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(record.lfWeight, 100, 900)));
  font.setItalic(record.lfItalic != 0);
  font.setUnderline(record.lfUnderline != 0);
  font.setStrikeOut(record.lfStrikeOut != 0);
  return font;
}

QFont DialogFontOf(const LOGFONTW& record) {
  QFont font = FontOf(record);
  font.setFamily(QFontInfo(font).family());
  // The point size replaces the pixel size: a 16-pixel font becomes 12 points.
  if (font.pixelSize() > 0) font.setPointSizeF(font.pixelSize() / kPixelsPerPoint);
  return font;
}

void FillRecord(const QFont& font, LOGFONTW& record) {
  const int pixels = font.pixelSize() > 0
                         ? font.pixelSize()
                         : static_cast<int>(std::lround(font.pointSizeF() * kPixelsPerPoint));
  // Stored negative, which FontOf reads back as the same pixel size; a 12-point font gives -16.
  record.lfHeight = -pixels;
  record.lfWidth = 0;
  record.lfWeight = font.weight();
  record.lfItalic = font.italic() ? 1 : 0;
  record.lfUnderline = font.underline() ? 1 : 0;
  record.lfStrikeOut = font.strikeOut() ? 1 : 0;
  record.SetFaceName(font.family().toStdWString());
}

// 0x0000FF80 gives red 0x80, green 0xFF and blue 0; RgbOf packs them back and ignores alpha.
QColor ColourOf(unsigned long rgb) {
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

unsigned long RgbOf(const QColor& colour) {
  return static_cast<unsigned long>(colour.red()) | (static_cast<unsigned long>(colour.green()) << 8) |
         (static_cast<unsigned long>(colour.blue()) << 16);
}

}  // namespace Velmara
