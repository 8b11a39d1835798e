#pragma once
// A status bar of fixed panes set by index: pane 0 stretches and carries the messages, the
// others keep their place at the right.

#include <QStatusBar>

#include <vector>

class QLabel;

namespace Velmara {

class PaneStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit PaneStatusBar(int panes, QWidget* parent = nullptr);

  int PaneCount() const { return static_cast<int>(panes_.size()); }
  // An index out of range is an assertion failure.
  void SetPaneText(int index, const QString& text);
  QString PaneText(int index) const;

 private:
  QLabel* Pane(int index) const;

  std::vector<QLabel*> panes_;  // owned by the bar
};

}  // namespace Velmara
