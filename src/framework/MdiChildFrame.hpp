#pragma once
// The frame of one view inside the main frame: the view, a status line of three panes, and
// the view's place on the command route (view, document, this frame). The program's own
// child frame derives from it.

#include <QMdiSubWindow>

#include <functional>

#ifndef Q_MOC_RUN
#include <boost/any.hpp>
#endif

#include "framework/CommandMap.hpp"

namespace Velmara {

class DocTemplate;
class FrameDocument;
class PaneStatusBar;

class MdiChildFrame : public QMdiSubWindow {
  Q_OBJECT

 public:
  static constexpr int kPanes = 3;
  // Asked when a person closes the frame; false keeps it open.
  using CloseGuard = std::function<bool(MdiChildFrame& frame)>;

  // Takes over the view.
  MdiChildFrame(const DocTemplate& tmpl, FrameDocument& doc, QWidget* view);

  const DocTemplate& Template() const { return tmpl_; }
  FrameDocument& Document() const { return doc_; }
  QWidget* View() const { return view_; }
  // The view's own handlers, when the view is a command target.
  CommandTarget* ViewTarget() const;
  // The frame's own handlers, after the document's on the route.
  CommandMap& Commands() { return commands_; }
  PaneStatusBar& Status() { return *status_; }
  // What the view was made from besides the document (see MdiMainFrame::OpenView).
  const boost::any& Context() const { return context_; }
  void SetContext(const boost::any& context) { context_ = context; }

  void SetCloseGuard(CloseGuard guard) { guard_ = std::move(guard); }
  // Closes without asking the guard (the document is closing).
  void CloseNow();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  const DocTemplate& tmpl_;
  FrameDocument& doc_;
  QWidget* view_;
  PaneStatusBar* status_;
  CommandMap commands_;
  CloseGuard guard_;
  boost::any context_;
  bool forced_ = false;
};

}  // namespace Velmara
