/*
 * Fills a dialog, without margins, with a frameless scroll area over one canvas. Because the area
 * does not resize the canvas, a canvas set larger than the dialog scrolls.
 */
#include "dialogs/DlgScroll.hpp"

#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace Velmara::Scroll {

DlgScroll::DlgScroll(QWidget* parent)
    : QDialog(parent), area_(new QScrollArea(this)), canvas_(new QWidget) {
  area_->setWidgetResizable(false);
  area_->setWidget(canvas_);
  area_->setFrameShape(QFrame::NoFrame);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(area_);
}

void DlgScroll::SetCanvasSize(const QSize& size) { canvas_->setFixedSize(size); }

}  // namespace Velmara::Scroll
