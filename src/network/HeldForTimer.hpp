#pragma once
// A condition timer of the watchdog: fires once its condition has held for its time.

#include <ctime>

namespace Velmara {

// Reset while the condition is false; starts counting when it becomes true; fires once it
// has held for `seconds` whole seconds of the clock the caller passes.
class HeldForTimer {
 public:
  explicit HeldForTimer(long seconds) : seconds_(seconds) {}

  void SetSeconds(long seconds) { seconds_ = seconds; }
  // Returns whether the timer has fired.
  bool Update(bool condition, std::time_t now) {
    if (!condition) {
      Reset();
      return false;
    }
    if (!counting_) {
      counting_ = true;
      since_ = now;
    }
    fired_ = now - since_ >= seconds_;
    return fired_;
  }
  bool Fired() const { return fired_; }
  void Reset() {
    counting_ = false;
    fired_ = false;
  }

 private:
  long seconds_;
  bool counting_ = false;
  std::time_t since_ = 0;
  bool fired_ = false;
};

}  // namespace Velmara
