#pragma once
// Runs the GUI event loop in a test until a condition holds or a generous time passes.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <vector>

#include "framework/Beep.hpp"

namespace Velmara::Test {

template <class Done>
bool SpinUntil(Done done, int limitMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Records the beeps while it lives, making no sound.
class BeepRecorder {
 public:
  BeepRecorder()
      : previous_(SetBeepPlayer([this](BeepKind kind) {
          kinds_.push_back(kind);
          return true;
        })) {}
  ~BeepRecorder() { SetBeepPlayer(std::move(previous_)); }
  BeepRecorder(const BeepRecorder&) = delete;
  BeepRecorder& operator=(const BeepRecorder&) = delete;

  const std::vector<BeepKind>& Kinds() const { return kinds_; }

 private:
  BeepPlayer previous_;
  std::vector<BeepKind> kinds_;  // GUI thread only
};

}  // namespace Velmara::Test
