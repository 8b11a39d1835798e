#pragma once
// Runs a simulator engine on its own thread over a pseudo-terminal or a real device.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "serial/PosixPort.hpp"
#include "serial/sim/SimEngine.hpp"

namespace Velmara::Sim {

// Owns the engine's side of the line and the thread serving it; stops and joins on destruction.
class SimLink {
 public:
  // A new pseudo-terminal: the PC opens DevicePath().
  explicit SimLink(SimEngine& engine);
  // An existing device (a real serial port wired to the PC's), raw at baud.
  SimLink(SimEngine& engine, const std::string& device, unsigned baud);
  ~SimLink();
  SimLink(const SimLink&) = delete;
  SimLink& operator=(const SimLink&) = delete;

  // False when the line could not be opened; error() holds errno.
  bool ok() const { return ok_; }
  int error() const { return port_.error(); }
  // The device the PC side opens.
  const std::string& DevicePath() const { return devicePath_; }
  // Asks the thread to stop and waits for it.
  void Stop();

 private:
  void Start(SimEngine& engine);

  SerComm::PosixPort port_;
  std::string devicePath_;
  bool ok_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace Velmara::Sim
