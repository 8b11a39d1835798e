/*
 * A sub-window whose body stacks the view over a pane status bar. It deletes itself on close, and
 * closeEvent asks the close guard unless CloseNow forced the close.
 */
#include "framework/MdiChildFrame.hpp"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "framework/FrameDocument.hpp"
#include "framework/PaneStatusBar.hpp"

namespace Velmara {

MdiChildFrame::MdiChildFrame(const DocTemplate& tmpl, FrameDocument& doc, QWidget* view)
    : tmpl_(tmpl), doc_(doc), view_(view) {
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  status_ = new PaneStatusBar(kPanes, body);
  status_->setSizeGripEnabled(false);
  // The view takes all extra height (stretch 1), and the status bar keeps its own height.
  if (view_ != nullptr) layout->addWidget(view_, 1);
  layout->addWidget(status_);
  setWidget(body);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(doc.Title());
  // Focus given to the frame passes on to the view.
  if (view_ != nullptr) setFocusProxy(view_);
}

// Null when there is no view or the view is not a CommandTarget; the router skips null entries.
CommandTarget* MdiChildFrame::ViewTarget() const { return dynamic_cast<CommandTarget*>(view_); }

void MdiChildFrame::CloseNow() {
  // Once set, the guard is skipped for this close and for any later one.
  forced_ = true;
  close();
}

void MdiChildFrame::closeEvent(QCloseEvent* event) {
  if (!forced_ && guard_ && !guard_(*this)) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

}  // namespace Velmara
