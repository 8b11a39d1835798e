#pragma once
// Programming errors: an error-log entry, then an exception carrying the message.

#include <stdexcept>
#include <string>

namespace Velmara {

class AssertionFailure : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Writes the assertion entry to the error log and throws AssertionFailure(message).
[[noreturn]] void AssertionFailed(const std::string& message, const char* function,
                                  const char* file, int line);

}  // namespace Velmara

#define VL_ASSERT(cond, message)                                                     \
  do {                                                                               \
    if (!(cond)) ::Velmara::AssertionFailed((message), __PRETTY_FUNCTION__, __FILE__, \
                                            __LINE__);                               \
  } while (false)

#define VL_FAIL(message) ::Velmara::AssertionFailed((message), __PRETTY_FUNCTION__, __FILE__, __LINE__)
