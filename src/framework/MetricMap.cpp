/*
 * Converts between logical units, kUnitsPerInch to the inch, and device pixels at a given dpi.
 * MetricMap places unit (0,0) at origin_ on the device, with unit y pointing up and device y
 * pointing down, and maps points and rectangles both ways. ScrollMaximum turns a content size into
 * a scroll bar range.
 */
#include "framework/MetricMap.hpp"

#include <algorithm>
#include <cmath>

namespace Velmara {

// For example, kUnitsPerInch units at 96 dpi give 96 pixels.
double UnitsToPixels(double units, double dpi) { return units * dpi / kUnitsPerInch; }

double PixelsToUnits(double pixels, double dpi) { return pixels * kUnitsPerInch / dpi; }

bool UnitRect::Intersects(const UnitRect& other) const {
  // Uses strict comparisons, so rectangles that only share an edge do not intersect. Unit y grows
  // upward, so top_ is above bottom_.
  return left_ < other.right_ && other.left_ < right_ && bottom_ < other.top_ &&
         other.bottom_ < top_;
}

QTransform MetricMap::Transform() const {
  // The negative y scale flips the axis, and origin_ is the device point of unit (0,0).
  return QTransform(dpiX_ / kUnitsPerInch, 0, 0, -dpiY_ / kUnitsPerInch, origin_.x(),
                    origin_.y());
}

QPointF MetricMap::ToDevice(QPointF units) const { return Transform().map(units); }

QPointF MetricMap::ToUnits(QPointF device) const {
  return QPointF(PixelsToUnits(device.x() - origin_.x(), dpiX_),
                 -PixelsToUnits(device.y() - origin_.y(), dpiY_));
}

QRect MetricMap::ToDeviceRect(const UnitRect& units) const {
  const QPointF a = ToDevice(QPointF(units.left_, units.top_));
  const QPointF b = ToDevice(QPointF(units.right_, units.bottom_));
  // The corners may map in either order, so min and max are taken. Floor and ceil widen the
  // rectangle to cover partly touched pixels. For example, device x from 10.2 to 20.7 gives left
  // 10 and right 21, so QRect's inclusive corners span 10 to 20.
  const int left = static_cast<int>(std::floor(std::min(a.x(), b.x())));
  const int top = static_cast<int>(std::floor(std::min(a.y(), b.y())));
  const int right = static_cast<int>(std::ceil(std::max(a.x(), b.x())));
  const int bottom = static_cast<int>(std::ceil(std::max(a.y(), b.y())));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

UnitRect MetricMap::ToUnitRect(const QRect& device) const {
  const QPointF a = ToUnits(QPointF(device.left(), device.top()));
  // Uses the exclusive far edge (left plus width), matching the widening that ToDeviceRect
  // applies.
  const QPointF b = ToUnits(QPointF(device.left() + device.width(), device.top() + device.height()));
  return UnitRect{a.x(), a.y(), b.x(), b.y()};
}

int ScrollMaximum(double contentPixels, int viewportPixels) {
  // A size that is a whole number of pixels but for the rounding of units is that number.
  const double excess = std::ceil(contentPixels - 1e-6) - viewportPixels;
  return excess > 0 ? static_cast<int>(excess) : 0;
}

}  // namespace Velmara
