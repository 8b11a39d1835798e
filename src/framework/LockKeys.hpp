#pragma once
// The state of the keyboard's lock keys, as the status bar shows it.

#include <optional>

namespace Velmara {

struct LockKeys {
  bool caps_ = false;
  bool num_ = false;
  bool scroll_ = false;
};

// Asked of the X server's keyboard indicators; nothing where there is none to ask (another
// platform, offscreen).
std::optional<LockKeys> QueryLockKeys();

}  // namespace Velmara
