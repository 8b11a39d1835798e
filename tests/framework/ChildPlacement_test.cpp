/*
 * Table tests for two pure geometry functions. NewChildGeometry sizes and places a new child
 * window inside an area, cascading it from the active child. IconRowPlaces lays minimised icons
 * along the area's bottom and wraps them upwards.
 */
#include "framework/ChildPlacement.hpp"

#include <gtest/gtest.h>

namespace VL = Velmara;

TEST(ChildPlacement, NewChildrenAreUsableAndCascadeInsideTheArea) {
  struct Case {
    const char* what;
    QRect area;
    std::optional<QRect> active;
    QSize hint;
    QRect placed;
  };
  // Two thirds of 1200×750 gives the default size of 800×500.
  const QRect area(0, 0, 1200, 750);
  // Cascade: (100,50) plus a step of 24 gives (124,74). From (390,240) it would give (414,264),
  // whose right edge 414+800=1214 passes 1200, so the child goes back to the corner.
  const Case cases[] = {
      {"first child: two thirds of the area at the corner", area, std::nullopt, QSize(120, 40),
       QRect(0, 0, 800, 500)},
      {"no size asked for", area, std::nullopt, QSize(), QRect(0, 0, 800, 500)},
      {"a bigger view keeps its size", area, std::nullopt, QSize(1000, 600), QRect(0, 0, 1000, 600)},
      {"never bigger than the area", area, std::nullopt, QSize(3000, 2000), QRect(0, 0, 1200, 750)},
      {"cascaded from the active child", area, QRect(100, 50, 800, 500), QSize(120, 40),
       QRect(124, 74, 800, 500)},
      {"back to the corner when the cascade runs out", area, QRect(390, 240, 800, 500), QSize(120, 40),
       QRect(0, 0, 800, 500)},
      {"an empty area gives the view's own size", QRect(), std::nullopt, QSize(120, 40), QRect(0, 0, 120, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);

    const QRect placed = VL::NewChildGeometry(c.area, c.active, c.hint, 24);

    EXPECT_EQ(placed, c.placed);
    // Containment is checked only for a real area; the empty area returns the hint's size as it
    // is.
    if (!c.area.isEmpty()) {
      EXPECT_TRUE(c.area.contains(placed));
    }
  }
}

TEST(ChildPlacement, IconsLineUpAlongTheBottomAndWrapUpwards) {
  struct Case {
    const char* what;
    int areaWidth;
    std::vector<QSize> icons;
    std::vector<QPoint> places;
  };
  const QSize icon(160, 30);
  // With a height of 300, a 30-high row sits at y=270. Three icons of 160 fit in 500, so a fourth
  // starts a row at 240. A 40-high icon sits at 260 and lifts the next row to 230.
  const Case cases[] = {
      {"none", 500, {}, {}},
      {"side by side from the left", 500, {icon, icon}, {QPoint(0, 270), QPoint(160, 270)}},
      {"a full row goes on above", 500, {icon, icon, icon, icon},
       {QPoint(0, 270), QPoint(160, 270), QPoint(320, 270), QPoint(0, 240)}},
      {"an area narrower than an icon still holds one a row", 100, {icon, icon},
       {QPoint(0, 270), QPoint(0, 240)}},
      {"a taller icon raises the next row", 500, {icon, QSize(160, 40), icon, icon},
       {QPoint(0, 270), QPoint(160, 260), QPoint(320, 270), QPoint(0, 230)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(VL::IconRowPlaces(QRect(0, 0, c.areaWidth, 300), c.icons), c.places);
  }
}
