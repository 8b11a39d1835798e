#pragma once
// The generation check between one communication executor and the watchdog.

#include <atomic>
#include <functional>
#include <mutex>

#include "network/ConnFun.hpp"
#include "serial/CommSetSimple.hpp"

namespace Velmara {

// Once Abandon() has returned, the executor that holds this lease posts nothing more and
// its port neither opens again nor moves a byte: a replaced executor that wakes up late
// never reaches the nodes or the line its successor works on.
// Threads: the executor posts and uses Port(); the watchdog abandons. The mutex makes
// posting and abandoning exclusive; the port has its own thread rules.
class ExecutorLease {
 public:
  ExecutorLease() = default;
  // The executor's own port takes the device name of `like`.
  explicit ExecutorLease(const SerComm::CommSet& like) { port_.SetPortName(like.PortName()); }
  ExecutorLease(const ExecutorLease&) = delete;
  ExecutorLease& operator=(const ExecutorLease&) = delete;

  // False (the job dropped) once abandoned, or when the queue refused it.
  bool Post(const ConnFun& conn, std::function<void()> job) {
    std::lock_guard lock(mutex_);
    if (abandoned_.load() || !conn.post_) return false;
    conn.post_(std::move(job));
    return true;
  }
  // Also revokes the port, which cancels the IO in progress on it.
  void Abandon() {
    {
      std::lock_guard lock(mutex_);
      abandoned_.store(true);
    }
    port_.Revoke();
  }
  bool Abandoned() const { return abandoned_.load(); }
  // The executor's own port: no other executor ever opens or closes its device.
  SerComm::CommSetSimple& Port() { return port_; }

 private:
  std::mutex mutex_;  // held while posting and while abandoning
  std::atomic<bool> abandoned_{false};
  SerComm::CommSetSimple port_;
};

}  // namespace Velmara
