#include "base/LoopError.hpp"

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"

namespace Velmara {

// The two entries differ by the space after the time stamp; log readers expect both forms.
void LogLoopError(const std::exception& e) {
  ErrorLog() << TimeStampText() << "Error in TheApp::Run(): " << e.what() << "\n";
}

void LogLoopErrorUnspecified() {
  ErrorLog() << TimeStampText() << " Error in TheApp::Run(): unspecified\n";
}

}  // namespace Velmara
