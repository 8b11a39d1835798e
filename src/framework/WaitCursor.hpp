#pragma once
// The wait cursor for the life of the object; nested ones stack.

namespace Velmara {

class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool set_ = false;  // false without a GUI application
};

}  // namespace Velmara
