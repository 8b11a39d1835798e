#pragma once
// The serial port's settings and its open/close steps, as the operations see them.

#include <cstdint>
#include <string>

#include "serial/SerialLogSink.hpp"

namespace Velmara::SerComm {

// Access rights and share modes, our own codes for what the port is opened with.
inline constexpr std::uint32_t kAccessRead = 0x1;
inline constexpr std::uint32_t kAccessWrite = 0x2;
inline constexpr std::uint32_t kShareExclusive = 0;

// The port: its settings, and opening and closing with their log lines.
class CommSet {
 public:
  virtual ~CommSet() = default;
  // Returns the previous name.
  virtual std::string SetPortName(const std::string& name) = 0;
  virtual std::string PortName() const = 0;
  virtual std::uint32_t DesiredAccess() const = 0;
  virtual std::uint32_t ShareMode() const = 0;
  virtual std::uint32_t BaudRate() const = 0;
  virtual std::uint8_t ByteSize() const = 0;
  virtual std::uint8_t Parity() const = 0;
  virtual std::uint8_t StopBits() const = 0;
  // True when a valid handle was obtained; every failure is a sink line, never an exception.
  virtual bool Open(const SerialLogSink& sink) = 0;
  // Cancels pending IO and closes; the port is closed afterwards whatever happened.
  virtual void Close(const SerialLogSink& sink) = 0;
  // Drops whatever waits in the port's buffers.
  virtual void Purge(const SerialLogSink& sink) = 0;
  virtual bool IsOpen() const = 0;
};

}  // namespace Velmara::SerComm
