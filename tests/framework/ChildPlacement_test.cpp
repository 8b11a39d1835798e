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
  const QRect area(0, 0, 1200, 750);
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
    if (!c.area.isEmpty()) {
      EXPECT_TRUE(c.area.contains(placed));
    }
  }
}
