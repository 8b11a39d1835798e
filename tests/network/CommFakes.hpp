#pragma once
// Fakes for the communication tests: recorded operations, a hand-run GUI queue, a fixed
// clock and a model whose third reading is an alarm parameter.

#include <atomic>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/InstrTables.hpp"
#include "network/CommContext.hpp"
#include "network/InstrNetOpt.hpp"
#include "network/Scheduler.hpp"
#include "network/Scripts.hpp"

namespace Velmara::Test {

// A shared pointer to an object the test owns; for contexts that outlive nothing.
template <class T>
std::shared_ptr<T> Unowned(T& object) {
  return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}

// The exchanges the scheduler asked for, answered as configured per address.
class FakeOps {
 public:
  struct Call {
    int address;
    bool readings;
    bool operator==(const Call&) const = default;
  };

  CommOps Ops() {
    CommOps ops;
    ops.receiveReadings = [this](int address, std::size_t size, VUC& image, const SerComm::SerialLogSink&) {
      return Answer(address, true, size, image);
    };
    ops.receiveSettings = [this](int address, std::size_t size, VUC& image, const SerComm::SerialLogSink&) {
      return Answer(address, false, size, image);
    };
    ops.appendMasterLog = [this](int address, const ParList&, const InstrPars&, const std::filesystem::path&,
                                 MasterLogKind kind) {
      std::lock_guard lock(mutex_);
      masterLog_.push_back({address, kind == MasterLogKind::Readings});
      return true;
    };
    return ops;
  }
  void Fail(int address) {
    std::lock_guard lock(mutex_);
    failing_.push_back(address);
  }
  void Heal() {
    std::lock_guard lock(mutex_);
    failing_.clear();
  }
  std::vector<Call> TakeCalls() {
    std::lock_guard lock(mutex_);
    return std::exchange(calls_, {});
  }
  std::vector<Call> MasterLog() {
    std::lock_guard lock(mutex_);
    return masterLog_;
  }

 private:
  bool Answer(int address, bool readings, std::size_t size, VUC& image) {
    std::lock_guard lock(mutex_);
    calls_.push_back({address, readings});
    if (std::find(failing_.begin(), failing_.end(), address) != failing_.end()) return false;
    image.assign(size, 0);
    return true;
  }

  std::mutex mutex_;
  std::vector<int> failing_;
  std::vector<Call> calls_;
  std::vector<Call> masterLog_;
};

// The document's side of a context: jobs wait until RunJobs(), signals are recorded.
class FakeDoc {
 public:
  struct Signal {
    int address;
    DocSignal value;
    bool operator==(const Signal&) const = default;
  };

  FakeDoc() {
    ctx_.net_ = Unowned(net_);
    ctx_.flags_ = Unowned(flags_);
    ctx_.folder_ = [] { return std::filesystem::path("doc-folder"); };
    ctx_.conn_.emit_ = [this](int address, DocSignal value) { signals_.push_back({address, value}); };
    ctx_.conn_.post_ = [this](std::function<void()> job) {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    };
    ctx_.serialText_ = [this](const std::wstring& text) { serialText_.push_back(text); };
    net_.CommSt().sendAlarm_ = [this](const AlarmCall& call) { alarms_.push_back(call); };
  }

  void RunJobs() {
    for (;;) {
      std::function<void()> job;
      {
        std::lock_guard lock(mutex_);
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }
  std::vector<Signal> TakeSignals() { return std::exchange(signals_, {}); }
  std::vector<AlarmCall> TakeAlarms() { return std::exchange(alarms_, {}); }

  InstrNetOpt net_;
  CommFlags flags_;
  CommContext ctx_;
  std::vector<std::wstring> serialText_;

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> jobs_;
  std::vector<Signal> signals_;
  std::vector<AlarmCall> alarms_;
};

// K631B5 with its reading P_U marked as the alarm parameter; alarm texts "alarm <code>".
std::shared_ptr<const Instr> AlarmModel();
// Sets the alarm parameter of a node made of AlarmModel().
void SetAlarmValue(Node& node, int code);

}  // namespace Velmara::Test
