#pragma once
// The error-log entries of an exception that escaped a handler of the main loop; the loop
// logs it and goes on.

#include <exception>

namespace Velmara {

// Writes the entry for the exception being handled (call inside a catch block).
void LogLoopError(const std::exception& e);
void LogLoopErrorUnspecified();

}  // namespace Velmara
