/*
 * Opens the engine's end of the line, either a fresh pseudo-terminal or a raw device, and starts
 * one serving thread only when that succeeds; ok_ records the outcome.
 */
#include "serial/sim/SimLink.hpp"

namespace Velmara::Sim {

SimLink::SimLink(SimEngine& engine) {
  ok_ = port_.OpenPseudoTerminal(devicePath_);
  if (ok_) Start(engine);
}

SimLink::SimLink(SimEngine& engine, const std::string& device, unsigned baud) : devicePath_(device) {
  ok_ = port_.Open(device, false) && port_.ReadLineSettings() && port_.WriteLineSettings({baud, 8, 0, 0});
  if (ok_) Start(engine);
}

SimLink::~SimLink() { Stop(); }

void SimLink::Start(SimEngine& engine) {
  // The thread holds the engine by reference, so the engine must outlive this link until Stop has
  // joined.
  thread_ = std::thread([this, &engine] { engine.Serve(port_, stop_); });
}

void SimLink::Stop() {
  stop_.store(true);
  port_.Cancel();
  if (thread_.joinable()) thread_.join();
}

}  // namespace Velmara::Sim
