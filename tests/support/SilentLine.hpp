#pragma once
// A document set-up for tests and benchmarks: a line where nobody answers, no pressure
// broadcast and no master log written, with short thread passes.
// Header only: whoever includes it links the document layer.

#include <chrono>
#include <filesystem>

#include "document/VlxDoc.hpp"

namespace Velmara::Test {

inline VlxDoc::Setup SilentLine(std::chrono::milliseconds pass = std::chrono::milliseconds(1),
                                std::chrono::milliseconds pauseStep = std::chrono::milliseconds(1)) {
  VlxDoc::Setup setup;
  setup.pause_ = PauseTimes{std::chrono::milliseconds(2000), pauseStep};
  setup.comm_.timing.pass = pass;
  setup.comm_.timing.firstSleep = pass;
  setup.comm_.ops.receiveReadings = [](int, std::size_t, VUC&, const SerComm::SerialLogSink&) { return false; };
  setup.comm_.ops.receiveSettings = setup.comm_.ops.receiveReadings;
  setup.comm_.ops.broadcasts = [](const SerComm::PressureSlots&, SerComm::PressureDueTimes&,
                                  const SerComm::SerialLogSink&) {};
  setup.comm_.ops.appendMasterLog = [](int, const ParList&, const InstrPars&, const std::filesystem::path&,
                                       MasterLogKind) { return false; };
  return setup;
}

}  // namespace Velmara::Test
