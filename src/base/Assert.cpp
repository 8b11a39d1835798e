/*
 * Writes a failed assertion to the error log with time, message, function, file and line, then
 * throws AssertionFailure carrying the message.
 */
#include "base/Assert.hpp"

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"

namespace Velmara {

void AssertionFailed(const std::string& message, const char* function, const char* file,
                     int line) {
  auto& log = ErrorLog();
  log << "\n" << TimeStampText() << " - " << "Assertion failed: " << message
      << " - in function " << function << " - file " << file << " - line " << line << "\n";
  throw AssertionFailure(message);
}

}  // namespace Velmara
