#pragma once
// What the communication threads and the alarm tick need from their document.

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "network/ConnFun.hpp"

namespace Velmara {

class InstrNetOpt;

// The document's communication flags; any thread reads and writes them.
struct CommFlags {
  std::atomic<bool> paused_{false};   // no new broadcast or scheduling step starts
  std::atomic<bool> stop_{false};     // the threads end
  std::atomic<bool> restart_{false};  // the executor leaves its loop (set by the watchdog)
};

// Handed by the document to its threads; every member outlives them.
struct CommContext {
  InstrNetOpt* net_ = nullptr;
  CommFlags* flags_ = nullptr;
  // The document folder: master logs and scripts live there. Called on any thread.
  std::function<std::filesystem::path()> folder_;
  // Emit runs on the GUI thread only; worker threads post a job that emits.
  ConnFun conn_;
  // GUI thread: appends one troubleshooting text to the serial log and the document's
  // serial text. Worker threads reach it through a posted job.
  std::function<void(const std::wstring& text)> serialText_;
};

}  // namespace Velmara
