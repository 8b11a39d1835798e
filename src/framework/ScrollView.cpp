/*
 * Scrolls a drawing sized in 0.1 mm. The scroll bars count the content's device pixels at the
 * viewport's logical dpi, and ScreenMap turns their position into a negative origin, so painting,
 * partial repaints and scroll ranges share one units-to-pixels map. The same OnDraw serves the
 * screen, where the painted rectangle is converted back to units as its clip, and printing, where
 * each page moves its band of the drawing to the top of the paper.
 */
#include "framework/ScrollView.hpp"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "framework/PrintJob.hpp"
#include "framework/StdCommands.hpp"

namespace Velmara {

ScrollView::ScrollView(QWidget* parent) : QAbstractScrollArea(parent) {
  // The print commands print and preview this view itself, through its Printable side.
  On(StdCmd::kFilePrint, [this] { PrintWithDialog(this, *this); });
  On(StdCmd::kFilePrintPreview, [this] { PrintPreview(this, *this); });
}

void ScrollView::SetContentSize(const QSizeF& units) {
  ResizeContent(units);
  viewport()->update();
}

void ScrollView::ResizeContent(const QSizeF& units) {
  content_ = units;
  UpdateScrollBars();
}

MetricMap ScrollView::ScreenMap() const {
  return MetricMap{static_cast<double>(viewport()->logicalDpiX()),
                   static_cast<double>(viewport()->logicalDpiY()),
                   QPointF(-horizontalScrollBar()->value(), -verticalScrollBar()->value())};
}

void ScrollView::InvalidateUnits(const UnitRect& units) {
  // The covering rectangle is grown by one pixel on each side before it is repainted.
  viewport()->update(ScreenMap().ToDeviceRect(units).adjusted(-1, -1, 1, 1));
}

int ScrollView::PageCount(const QSizeF& pageUnits) {
  // Only the height is split into pages; PrintPage clips each page to the page width.
  return PagesFor(content_.height(), pageUnits.height());
}

void ScrollView::PrintPage(QPainter& painter, const PageInfo& page) {
  // For page 2 with a height of 2770, top is -2770. The translate brings y -2770 to the paper's
  // top, and both clips cover y -2770 down to -5540.
  const double top = PageTopUnits(page.page_, page.pageUnits_.height());
  painter.translate(0, -top);  // the page's top band comes to the paper's top
  painter.setClipRect(QRectF(0, top - page.pageUnits_.height(), page.pageUnits_.width(),
                             page.pageUnits_.height()));
  OnDraw(painter, UnitRect{0, top, page.pageUnits_.width(), top - page.pageUnits_.height()});
}

void ScrollView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const MetricMap map = ScreenMap();
  painter.setTransform(map.Transform());
  OnDraw(painter, map.ToUnitRect(event->rect()));
}

void ScrollView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// ScreenMap reads the scroll bars on every paint, so a full repaint is enough and no pixels are
// moved.
void ScrollView::scrollContentsBy(int, int) { viewport()->update(); }

void ScrollView::UpdateScrollBars() {
  const MetricMap map = ScreenMap();
  const QSize view = viewport()->size();
  // The ranges follow the content's size in pixels at the current dpi, which is why they are
  // recomputed on each resize and content change.
  horizontalScrollBar()->setRange(
      0, ScrollMaximum(UnitsToPixels(content_.width(), map.dpiX_), view.width()));
  verticalScrollBar()->setRange(
      0, ScrollMaximum(UnitsToPixels(content_.height(), map.dpiY_), view.height()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setPageStep(view.height());
  // One line step is a tenth of the viewport, at least 1 pixel.
  horizontalScrollBar()->setSingleStep(std::max(1, view.width() / 10));
  verticalScrollBar()->setSingleStep(std::max(1, view.height() / 10));
}

}  // namespace Velmara
