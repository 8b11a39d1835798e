#pragma once
// A port whose open device can be reached by the exchanges.

#include <memory>

#include "serial/CommSet.hpp"
#include "serial/PosixPort.hpp"

namespace Velmara::SerComm {

// The open device; null while the port is closed.
using PortHandle = std::shared_ptr<PosixPort>;

// Adds access to the open device to the port's settings.
class CommSetWithHandle : public CommSet {
 public:
  virtual PortHandle Handle() const = 0;
  // Stores a handle and returns the previous one.
  virtual PortHandle SetHandle(PortHandle handle) = 0;
  // Any thread, for good: the port never opens again, IO on its open device returns at
  // once, and it writes no more lines about opening or closing nothing. For the port of
  // a communication executor the watchdog gave up on.
  virtual void Revoke() = 0;
  virtual bool Revoked() const = 0;
};

}  // namespace Velmara::SerComm
