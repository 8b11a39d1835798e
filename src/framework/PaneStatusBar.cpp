/*
 * Builds a status bar with a fixed number of labels at construction and reaches them by index;
 * each access is checked by an assertion.
 */
#include "framework/PaneStatusBar.hpp"

#include <QLabel>

#include <string>

#include "base/Assert.hpp"

namespace Velmara {

PaneStatusBar::PaneStatusBar(int panes, QWidget* parent) : QStatusBar(parent) {
  for (int i = 0; i < panes; ++i) {
    auto* label = new QLabel(this);
    // Pane 0 gets stretch 1 at the left, where temporary messages also appear; the others are
    // framed, centred and permanent, so they keep their place at the right.
    if (i == 0) {
      addWidget(label, 1);
    } else {
      label->setFrameShape(QFrame::StyledPanel);
      label->setAlignment(Qt::AlignCenter);
      addPermanentWidget(label);
    }
    panes_.push_back(label);
  }
}

QLabel* PaneStatusBar::Pane(int index) const {
  VL_ASSERT(index >= 0 && index < PaneCount(),
            "Status pane " + std::to_string(index) + " does not exist");
  return panes_[static_cast<std::size_t>(index)];
}

void PaneStatusBar::SetPaneText(int index, const QString& text) { Pane(index)->setText(text); }

QString PaneStatusBar::PaneText(int index) const { return Pane(index)->text(); }

}  // namespace Velmara
