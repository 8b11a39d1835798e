#pragma once
// Keeps the port open for the duration of one instrument operation.

#include "serial/CommSet.hpp"

namespace Velmara::SerComm {

// Opens the port on creation and closes it on destruction, also when the operation throws.
class PortSession {
 public:
  PortSession(CommSet& port, SerialLogSink sink);
  ~PortSession();
  PortSession(const PortSession&) = delete;
  PortSession& operator=(const PortSession&) = delete;

  bool IsOpen() const { return port_.IsOpen(); }

 private:
  CommSet& port_;
  SerialLogSink sink_;
};

}  // namespace Velmara::SerComm
