#include "network/InstrNetOpt.hpp"

#include <atomic>
#include <utility>

namespace Velmara {

struct InstrNetOpt::Impl {
  // Written by the GUI thread, read by the communication thread.
  std::atomic<bool> rxEn_{false};
  std::atomic<bool> troubleshoot_{false};
  // Written by the communication thread; read by the watchdog and the GUI thread.
  std::atomic<bool> commBusy_{false};
  // Set by the communication thread on every pass, read and cleared by the watchdog.
  std::atomic<bool> commHeartbeat_{false};
  // Next broadcast times: advanced by the communication thread, read by anyone.
  std::array<std::atomic<long long>, 3> broadcastNext_{};
  // Set before the threads start and read by them afterwards.
  CommandPoster poster_;
  ConnFun conn_;
};

InstrNetOpt::InstrNetOpt()
    : pIN_(std::make_unique<InstrNet>()), impl_(std::make_unique<Impl>()),
      commSt_(std::make_unique<NetCommSt>()) {}
InstrNetOpt::~InstrNetOpt() = default;

NetOptions InstrNetOpt::Options() const {
  NetOptions out = options_;
  out.rxEn_ = impl_->rxEn_.load();
  return out;
}

void InstrNetOpt::SetOptions(const NetOptions& options) {
  options_ = options;
  impl_->rxEn_.store(options.rxEn_);
}

bool InstrNetOpt::RxEn() const { return impl_->rxEn_.load(); }
bool InstrNetOpt::SetRxEn(bool on) { return impl_->rxEn_.exchange(on); }

void InstrNetOpt::SwapStored(InstrNetOpt& other) {
  const NetOptions mine = Options();
  SetOptions(other.Options());
  other.SetOptions(mine);
  std::swap(pIN_, other.pIN_);
}

bool InstrNetOpt::Troubleshoot() const { return impl_->troubleshoot_.load(); }
bool InstrNetOpt::ToggleTroubleshoot() {
  bool old = impl_->troubleshoot_.load();
  while (!impl_->troubleshoot_.compare_exchange_weak(old, !old)) {
  }
  return !old;
}
bool InstrNetOpt::CommBusy() const { return impl_->commBusy_.load(); }
void InstrNetOpt::SetCommBusy(bool busy) { impl_->commBusy_.store(busy); }
bool InstrNetOpt::CommHeartbeat() const { return impl_->commHeartbeat_.load(); }
void InstrNetOpt::SetCommHeartbeat(bool beat) { impl_->commHeartbeat_.store(beat); }
bool InstrNetOpt::TakeCommHeartbeat() { return impl_->commHeartbeat_.exchange(false); }

std::array<long long, 3> InstrNetOpt::BroadcastNext() const {
  return {impl_->broadcastNext_[0].load(), impl_->broadcastNext_[1].load(),
          impl_->broadcastNext_[2].load()};
}

void InstrNetOpt::SetBroadcastNext(const std::array<long long, 3>& next) {
  for (std::size_t i = 0; i < 3; ++i) impl_->broadcastNext_[i].store(next[i]);
}

void InstrNetOpt::SetCommandPoster(CommandPoster poster) { impl_->poster_ = std::move(poster); }
bool InstrNetOpt::PostCommand(std::function<void()> command) const {
  return impl_->poster_ ? impl_->poster_(std::move(command)) : false;
}
void InstrNetOpt::SetConnFun(ConnFun conn) { impl_->conn_ = std::move(conn); }
const ConnFun& InstrNetOpt::Conn() const { return impl_->conn_; }

}  // namespace Velmara
