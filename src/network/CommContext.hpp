#pragma once
// What the communication threads and the alarm tick need from their document.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "network/ConnFun.hpp"

namespace Velmara {

class InstrNetOpt;

// The document's communication flags; any thread reads and writes them.
struct CommFlags {
  std::atomic<bool> paused_{false};   // no new broadcast or scheduling step starts
  std::atomic<bool> stop_{false};     // the threads end
  std::atomic<bool> restart_{false};  // the executor leaves its loop (set by the watchdog)
  // Executors the watchdog gave up on whose threads have not ended yet: the line stays
  // busy for the pause until they have. Counted by the executors' handles.
  std::atomic<int> leftRunning_{0};
};

// Handed by the document to its threads and shared by every thread that may still touch
// it: an executor the watchdog abandoned keeps the context, the network and the flags
// alive until its thread really ends, even after the document closed.
struct CommContext {
  // May share ownership of a larger part of the document (an aliasing pointer).
  std::shared_ptr<InstrNetOpt> net_;
  std::shared_ptr<CommFlags> flags_;
  // The document folder: master logs and scripts live there. Called on any thread, also
  // after the document closed, so it must own what it reads.
  std::function<std::filesystem::path()> folder_;
  // Emit runs on the GUI thread only; worker threads post a job that emits. An executor
  // posts only through its lease, which is abandoned before the document closes.
  ConnFun conn_;
  // GUI thread: appends one troubleshooting text to the serial log and the document's
  // serial text. Worker threads reach it through a posted job.
  std::function<void(const std::wstring& text)> serialText_;
};

}  // namespace Velmara
