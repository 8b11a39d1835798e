#pragma once
// Where a new child window opens inside the MDI area: big enough to be used at once (the
// view's own size, and at least two thirds of the area), cascaded from the active child.

#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

namespace Velmara {

// area: the MDI area's viewport (origin 0,0); active: the active child's frame, if any;
// hint: the frame size the view asks for (invalid when it asks for none); step: the cascade
// offset, about a title bar. The result lies inside the area whenever the area is not empty.
QRect NewChildGeometry(const QRect& area, const std::optional<QRect>& active, const QSize& hint, int step);

}  // namespace Velmara

namespace Velmara {

// Window, Arrange Icons: where the minimised children go, in the order given: side by side
// along the bottom of the area from the left, a new row above when one is full.
std::vector<QPoint> IconRowPlaces(const QRect& area, const std::vector<QSize>& icons);

}  // namespace Velmara
