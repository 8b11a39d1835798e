#pragma once
// A dialog whose client area scrolls vertically and horizontally when its controls do not
// fit. Controls are placed on the canvas at fixed positions; the canvas has the size of the
// dialog's template.

#include <QtWidgets/QDialog>

class QScrollArea;

namespace Velmara::Scroll {

class DlgScroll : public QDialog {
  Q_OBJECT

 public:
  explicit DlgScroll(QWidget* parent = nullptr);

  // The parent of the controls.
  QWidget* Canvas() const { return canvas_; }
  // The template's size in pixels: beyond the window's client area, scroll bars appear.
  void SetCanvasSize(const QSize& size);
  QScrollArea* Area() const { return area_; }

 private:
  QScrollArea* area_;
  QWidget* canvas_;
};

}  // namespace Velmara::Scroll
