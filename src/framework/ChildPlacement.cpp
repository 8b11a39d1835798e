#include "framework/ChildPlacement.hpp"

#include <algorithm>

namespace Velmara {

QRect NewChildGeometry(const QRect& area, const std::optional<QRect>& active, const QSize& hint, int step) {
  if (area.isEmpty()) return QRect(QPoint(0, 0), hint.isValid() ? hint : QSize(0, 0));
  const QSize wanted = hint.isValid() ? hint : QSize(0, 0);
  const int width = std::min(area.width(), std::max(wanted.width(), area.width() * 2 / 3));
  const int height = std::min(area.height(), std::max(wanted.height(), area.height() * 2 / 3));
  QPoint at = area.topLeft();
  if (active) at = active->topLeft() + QPoint(step, step);
  // Back to the corner when the cascade would push the window out of the area.
  if (at.x() < area.left() || at.y() < area.top() || at.x() + width > area.right() + 1 ||
      at.y() + height > area.bottom() + 1)
    at = area.topLeft();
  return QRect(at, QSize(width, height));
}

}  // namespace Velmara
