#pragma once
// Drawing in 0.1 mm with y pointing up, as on paper: the drawing's top-left corner is (0, 0)
// and y goes negative down the page. One transform takes these units to the pixels of a
// screen, a printer or an image, so one drawing routine serves them all.

#include <QPointF>
#include <QRect>
#include <QTransform>

namespace Velmara {

inline constexpr double kUnitsPerInch = 254.0;  // 0.1 mm

double UnitsToPixels(double units, double dpi);
double PixelsToUnits(double pixels, double dpi);

// A rectangle in units with y up: top_ >= bottom_.
struct UnitRect {
  double left_ = 0;
  double top_ = 0;
  double right_ = 0;
  double bottom_ = 0;

  bool Intersects(const UnitRect& other) const;
};

struct MetricMap {
  double dpiX_ = 96;
  double dpiY_ = 96;
  QPointF origin_;  // where the drawing's (0, 0) lies on the device, in pixels

  // Units to device pixels.
  QTransform Transform() const;
  QPointF ToDevice(QPointF units) const;
  QPointF ToUnits(QPointF device) const;
  // The smallest pixel rectangle covering the units.
  QRect ToDeviceRect(const UnitRect& units) const;
  UnitRect ToUnitRect(const QRect& device) const;
};

// The largest scroll position for content of `contentPixels` in a viewport of `viewport`.
int ScrollMaximum(double contentPixels, int viewportPixels);

}  // namespace Velmara
