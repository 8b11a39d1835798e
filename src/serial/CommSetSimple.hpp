#pragma once
// The program's serial port: "COM1" at 9600 baud, 8 data bits, no parity, one stop bit.

#include <mutex>

#include "serial/CommSetWithHandle.hpp"

namespace Velmara::SerComm {

// The port with fixed settings; its name maps to a device path when it is opened.
// Threads: one thread (the communication thread) calls everything except CancelIo(),
// Revoke() and Revoked(), which any thread may call: the first two make a blocked read or
// write of that thread return. Each communication executor has a port of its own, so
// one that the watchdog gave up on can never reach the device of its successor.
class CommSetSimple : public CommSetWithHandle {
 public:
  CommSetSimple() = default;
  ~CommSetSimple() override;
  CommSetSimple(const CommSetSimple&) = delete;
  CommSetSimple& operator=(const CommSetSimple&) = delete;

  std::string SetPortName(const std::string& name) override;
  std::string PortName() const override { return portName_; }
  std::uint32_t DesiredAccess() const override { return desiredAccess_; }
  std::uint32_t ShareMode() const override { return shareMode_; }
  std::uint32_t BaudRate() const override { return baudRate_; }
  std::uint8_t ByteSize() const override { return static_cast<std::uint8_t>(byteSize_); }
  std::uint8_t Parity() const override { return static_cast<std::uint8_t>(parity_); }
  std::uint8_t StopBits() const override { return static_cast<std::uint8_t>(stopBits_); }
  bool Open(const SerialLogSink& sink) override;
  void Close(const SerialLogSink& sink) override;
  void Purge(const SerialLogSink& sink) override;
  bool IsOpen() const override;
  PortHandle Handle() const override;
  PortHandle SetHandle(PortHandle handle) override;
  void Revoke() override;
  bool Revoked() const override;

  // Any thread: wakes a read or write blocked on the open device.
  bool CancelIo();

 private:
  void CloseHandle(const PortHandle& handle, const SerialLogSink& sink);
  // Stores a freshly opened device unless the port was revoked meanwhile.
  bool Adopt(const PortHandle& handle);

  std::string portName_ = "COM1";
  std::uint32_t desiredAccess_ = kAccessRead | kAccessWrite;
  std::uint32_t shareMode_ = kShareExclusive;
  std::uint32_t baudRate_ = 9600;
  std::uint32_t byteSize_ = 8;
  std::uint32_t parity_ = 0;
  std::uint32_t stopBits_ = 0;
  mutable std::mutex handleMutex_;  // protects handle_ (the pointer, not the device) and revoked_
  PortHandle handle_;
  bool revoked_ = false;
};

// The process-wide port, created on first use.
CommSetSimple& TheCommSet();

}  // namespace Velmara::SerComm
