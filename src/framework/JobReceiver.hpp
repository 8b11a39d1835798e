#pragma once
// The GUI-thread end of GuiPoster: runs each posted job when the event loop reaches it.
// An exception from a job is logged like any handler's and the loop goes on.

#include <QObject>

#include <memory>

#include "framework/GuiPoster.hpp"

namespace Velmara {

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
