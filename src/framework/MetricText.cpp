#include "framework/MetricText.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Velmara {

QFont FontInUnits(QFont font, double heightUnits) {
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(heightUnits))));
  // Unhinted, so a text measures the same on every device.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QSizeF TextExtentUnits(const QFont& font, const QString& text) {
  const QFontMetricsF metrics(font);
  return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

void DrawTextUnits(QPainter& painter, QPointF topLeft, const QString& text) {
  painter.save();
  painter.translate(topLeft);
  painter.scale(1, -1);  // upright again, y down from the corner
  painter.drawText(QPointF(0, QFontMetricsF(painter.font()).ascent()), text);
  painter.restore();
}

}  // namespace Velmara
