/*
 * Runs one handler inside a try block, so an exception is logged, beeped and reported as false
 * instead of leaving the caller.
 */
#include "framework/DispatchGuard.hpp"

#include <exception>

#include "base/LoopError.hpp"
#include "framework/Beep.hpp"

namespace Velmara {

bool CallGuarded(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    LogLoopError(e);
  } catch (...) {
    LogLoopErrorUnspecified();
  }
  // Reached only after a caught exception.
  Beep(BeepKind::Default);
  return false;
}

}  // namespace Velmara
