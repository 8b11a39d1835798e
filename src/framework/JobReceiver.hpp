#pragma once
// The GUI-thread end of GuiPoster: runs each posted job when the event loop reaches it.
// An exception from a job is logged like any handler's and the loop goes on.
//
// While a JobHold lives (a document command waits in a nested event loop), a job reaching
// any receiver is kept instead of run; when the last hold goes, the kept jobs are posted
// again in the order they came, so they run after the command that held them returns.

#include <QObject>

#include <memory>

#include "framework/GuiPoster.hpp"

namespace Velmara {

class JobHold {
 public:
  JobHold();
  ~JobHold();
  JobHold(const JobHold&) = delete;
  JobHold& operator=(const JobHold&) = delete;

  // GUI thread: whether some hold lives now.
  static bool Active();
};

class JobReceiver : public QObject {
  Q_OBJECT

 public:
  explicit JobReceiver(QObject* parent = nullptr);
  ~JobReceiver() override;

  GuiPoster Poster() const { return GuiPoster(target_); }

 protected:
  bool event(QEvent* event) override;

 private:
  std::shared_ptr<detail::PostTarget> target_;
};

}  // namespace Velmara
