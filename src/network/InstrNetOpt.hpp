#pragma once
// The network object of a document: stored network options, the network, and the
// run-time state shared with the communication thread.

#include <array>
#include <functional>
#include <memory>

#include "network/ConnFun.hpp"
#include "network/InstrNet.hpp"
#include "network/NetCommSt.hpp"

namespace Velmara {

// The stored network options, read and replaced as a whole.
struct NetOptions {
  bool rxEn_ = false;
  std::array<bool, 3> periodicBroadcastEn_{false, false, false};
  std::array<int, 3> periodicBroadcastInt_{60, 60, 60};
  std::array<int, 3> periodicBroadcastAddr_{1, 1, 1};
  bool onNetAlarm_ = true;
  long intNetAlarm_ = 300;

  bool operator==(const NetOptions&) const = default;
};

class InstrNetOpt {
 public:
  InstrNetOpt();
  ~InstrNetOpt();
  InstrNetOpt(const InstrNetOpt&) = delete;
  InstrNetOpt& operator=(const InstrNetOpt&) = delete;

  NetOptions Options() const;
  void SetOptions(const NetOptions& options);
  bool RxEn() const;
  // Returns the old value.
  bool SetRxEn(bool on);

  InstrNet& Net() { return *pIN_; }
  const InstrNet& Net() const { return *pIN_; }
  MAP& Map() { return pIN_->mapImpl_; }
  const MAP& Map() const { return pIN_->mapImpl_; }

  // Exchanges the stored options and the network with another object (a load commits
  // this way); the run-time part stays.
  void SwapStored(InstrNetOpt& other);

  // Run-time part, never stored.
  bool Troubleshoot() const;
  // Returns the new value.
  bool ToggleTroubleshoot();
  bool CommBusy() const;
  void SetCommBusy(bool busy);
  bool CommHeartbeat() const;
  void SetCommHeartbeat(bool beat);
  // Reads and clears the heartbeat (the watchdog's pass).
  bool TakeCommHeartbeat();
  std::array<long long, 3> BroadcastNext() const;
  void SetBroadcastNext(const std::array<long long, 3>& next);

  // The network command queue of the communication thread: a poster that the document's
  // communication part installs. Without one, posting fails.
  using CommandPoster = std::function<bool(std::function<void()> command)>;
  void SetCommandPoster(CommandPoster poster);
  bool PostCommand(std::function<void()> command) const;
  // The owning document part's signal emitter and job poster.
  void SetConnFun(ConnFun conn);
  const ConnFun& Conn() const;
  // The executor's command queue, the alarm state and the tick's hooks.
  NetCommSt& CommSt() { return *commSt_; }
  const NetCommSt& CommSt() const { return *commSt_; }

 private:
  struct Impl;
  NetOptions options_;  // rxEn_ lives in the run-time part (the communication thread reads it)
  std::unique_ptr<InstrNet> pIN_;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<NetCommSt> commSt_;
};

}  // namespace Velmara
