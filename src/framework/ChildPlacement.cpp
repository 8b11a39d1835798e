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

namespace Velmara {

std::vector<QPoint> IconRowPlaces(const QRect& area, const std::vector<QSize>& icons) {
  std::vector<QPoint> places;
  places.reserve(icons.size());
  int x = area.left();
  int bottom = area.bottom() + 1;  // the row's lower edge
  int rowHeight = 0;
  for (const QSize& icon : icons) {
    // A row holds at least one icon, however narrow the area.
    if (x > area.left() && x + icon.width() > area.right() + 1) {
      x = area.left();
      bottom -= rowHeight;
      rowHeight = 0;
    }
    places.emplace_back(x, bottom - icon.height());
    x += icon.width();
    rowHeight = std::max(rowHeight, icon.height());
  }
  return places;
}

}  // namespace Velmara
