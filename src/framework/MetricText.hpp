#pragma once
// Text in a painter that draws in 0.1 mm with y up: fonts sized in units, text drawn upright
// and placed by its top-left corner, extents in units.

#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace Velmara {

// The font with its character height in 0.1 mm (the same on screen and paper).
QFont FontInUnits(QFont font, double heightUnits);
// Width and height of the text in 0.1 mm.
QSizeF TextExtentUnits(const QFont& font, const QString& text);
// Draws the text with its top-left corner at the point (y up).
void DrawTextUnits(QPainter& painter, QPointF topLeft, const QString& text);

}  // namespace Velmara
