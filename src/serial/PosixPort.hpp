#pragma once
// One serial device on a POSIX system: the only code that talks to termios and poll().
//
// Contract:
// - Read() and Write() block until the request is complete, the time-outs of
//   SetTimeouts() expire, Cancel() is called, or the device fails.
//   A time-out is not an error: the result is a short count with status TimedOut.
// - EINTR is retried inside every call; a caller never sees it.
// - Failed means the device reported an error or hung up; error() holds errno.
// - Threads: one thread owns the port and calls everything except Cancel().
//   Cancel() may be called from any thread while the object lives; it makes a blocked
//   Read() or Write() return at once with status Cancelled, and every later Read() or
//   Write() as well, until Close().

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "serial/PortDeadline.hpp"

namespace Velmara::SerComm {

// The line settings that the program changes; everything else stays raw.
struct LineConfig {
  unsigned baudRate = 9600;
  unsigned byteSize = 8;
  unsigned parity = 0;    // 0 none, 1 odd, 2 even
  unsigned stopBits = 0;  // 0 one stop bit, 2 two stop bits
};

// A serial device (or one side of a pseudo-terminal) opened for raw reading and writing.
class PosixPort {
 public:
  enum class Status { Ok, TimedOut, Cancelled, Failed };
  struct Result {
    std::size_t count = 0;  // bytes actually moved
    Status status = Status::Ok;
    int error = 0;  // errno when Failed
  };
  // Tells a read that enough bytes have arrived before the count requested.
  using Enough = std::function<bool(std::span<const std::uint8_t> received)>;

  PosixPort();
  ~PosixPort();
  PosixPort(const PosixPort&) = delete;
  PosixPort& operator=(const PosixPort&) = delete;

  // Opens an existing device for reading and writing without making it the controlling
  // terminal; exclusive takes an advisory lock that a second opener fails on.
  bool Open(const std::string& path, bool exclusive);
  // Opens the master side of a new pseudo-terminal whose slave is left raw and held open,
  // so the master never sees a hang-up between clients. slavePath receives its name.
  bool OpenPseudoTerminal(std::string& slavePath);
  bool IsOpen() const { return fd_ >= 0; }

  // Reads the current line settings into the port (the health check of an exchange).
  bool ReadLineSettings();
  // Applies config over the settings last read: raw bytes, no flow control of any kind.
  bool WriteLineSettings(const LineConfig& config);
  void SetTimeouts(const PortTimeouts& timeouts) { timeouts_ = timeouts; }
  const PortTimeouts& Timeouts() const { return timeouts_; }

  Result Read(std::uint8_t* buffer, std::size_t count, const Enough& enough = {});
  Result Write(const std::uint8_t* data, std::size_t count);
  // Drops what was received and not read yet, without waiting.
  bool FlushInput();

  // Any thread: wakes a blocked Read() or Write(). Returns false when the wake-up
  // could not be signalled (the port then still stops at its next time-out).
  bool Cancel();
  // Closes the device; false with error() set when close() failed.
  bool Close();

  int error() const { return error_; }

 private:
  struct Saved;
  int fd_ = -1;
  int slaveFd_ = -1;  // kept open on a pseudo-terminal's master side
  int wakeFd_ = -1;   // eventfd written by Cancel(); lives as long as the object
  std::atomic<bool> cancelled_{false};
  PortTimeouts timeouts_;
  int error_ = 0;
  std::unique_ptr<Saved> saved_;
};

}  // namespace Velmara::SerComm
