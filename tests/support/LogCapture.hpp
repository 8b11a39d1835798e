#pragma once
// Captures what one process-wide log receives while the object lives.

#include <mutex>
#include <string>

#include "base/LockedLog.hpp"

namespace Velmara::Test {

class LogCapture {
 public:
  explicit LogCapture(LockedLog& log) : log_(log) {
    log_.SetTap([this](std::string_view utf8) {
      std::lock_guard lock(mutex_);
      text_.append(utf8);
    });
  }
  ~LogCapture() { log_.SetTap({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string Text() const {
    std::lock_guard lock(mutex_);
    return text_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    text_.clear();
  }

 private:
  LockedLog& log_;
  mutable std::mutex mutex_;
  std::string text_;
};

// The three logs together, as most tests want them.
struct AllLogs {
  LogCapture error{ErrorLog()};
  LogCapture activity{ActivityLog()};
  LogCapture serial{SerCommLog()};
};

}  // namespace Velmara::Test
