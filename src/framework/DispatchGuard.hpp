#pragma once
// Runs one handler; an exception escaping it is written to the error log with the main
// loop's entry, the default beep sounds and the caller goes on.

#include <functional>

namespace Velmara {

// True when the handler ended normally.
bool CallGuarded(const std::function<void()>& handler);

}  // namespace Velmara
