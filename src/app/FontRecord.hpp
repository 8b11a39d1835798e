#pragma once
// The document's font records (LOGFONTW) and 0x00BBGGRR colours as Qt fonts and colours.

#include <QColor>
#include <QFont>

namespace Velmara {

struct LOGFONTW;

// lfHeight below zero is the character height in pixels; 0 keeps the default size.
QFont FontOf(const LOGFONTW& record);
// Writes what the font says into the record; fields Qt does not know stay.
void FillRecord(const QFont& font, LOGFONTW& record);
QColor ColourOf(unsigned long rgb);
unsigned long RgbOf(const QColor& colour);

}  // namespace Velmara
