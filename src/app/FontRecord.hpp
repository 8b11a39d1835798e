#pragma once
// The document's font records (LOGFONTW) and 0x00BBGGRR colours as Qt fonts and colours.

#include <QColor>
#include <QFont>

namespace Velmara {

struct LOGFONTW;

// lfHeight below zero is the character height in pixels; 0 keeps the default size.
QFont FontOf(const LOGFONTW& record);
// The same font as the font dialog should open on it: sized in points (the dialog lists
// point sizes) and of the family the system really draws it with, so that both show
// selected.
QFont DialogFontOf(const LOGFONTW& record);
// Writes what the font says into the record; fields Qt does not know stay.
void FillRecord(const QFont& font, LOGFONTW& record);
QColor ColourOf(unsigned long rgb);
unsigned long RgbOf(const QColor& colour);

}  // namespace Velmara
