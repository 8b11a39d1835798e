#pragma once
// A view that scrolls a drawing made in 0.1 mm with y up. The same OnDraw paints the screen,
// the printed pages and the preview; the print commands come with it.

#include <QAbstractScrollArea>
#include <QSizeF>

#include "framework/CommandMap.hpp"
#include "framework/MetricMap.hpp"
#include "framework/Printable.hpp"

namespace Velmara {

class ScrollView : public QAbstractScrollArea, public CommandMap, public Printable {
  Q_OBJECT

 public:
  explicit ScrollView(QWidget* parent = nullptr);

  // The drawing's width and height (going down) in 0.1 mm.
  void SetContentSize(const QSizeF& units);
  QSizeF ContentSize() const { return content_; }
  // The same without drawing anything again, for a view that repaints what changed itself.
  void ResizeContent(const QSizeF& units);
  // Units to the viewport's pixels at the current scroll position.
  MetricMap ScreenMap() const;
  // Repaints only the part of the viewport that shows these units.
  void InvalidateUnits(const UnitRect& units);

  // Draws the part `clip` of the drawing; the painter is in 0.1 mm, y up, (0, 0) at the
  // drawing's top-left.
  virtual void OnDraw(QPainter& painter, const UnitRect& clip) = 0;

  // Printing: by default the drawing is cut into pages of the page height.
  int PageCount(const QSizeF& pageUnits) override;
  void PrintPage(QPainter& painter, const PageInfo& page) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollBars();

  QSizeF content_;
};

}  // namespace Velmara
