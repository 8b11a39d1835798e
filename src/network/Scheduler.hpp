#pragma once
// The periodic scheduler: which node's readings and settings are received or registered
// now, and the network's pressure broadcasts. Runs on the communication thread; results
// reach the nodes as jobs run by the GUI thread.

#include <chrono>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <map>
#include <atomic>
#include <utility>

#include "catalogue/InstrParPure.hpp"
#include "network/ConnFun.hpp"
#include "network/InstrNetOpt.hpp"
#include "network/MasterLogKind.hpp"
#include "serial/CommSetWithHandle.hpp"
#include "serial/PressureSlot.hpp"
#include "serial/SerialLogSink.hpp"
#include "values/RTType.hpp"

namespace Velmara {

// The exchanges the scheduler asks for, so that tests need no serial line.
struct CommOps {
  // Fills image (imageSize bytes) with the instrument's readings or settings; true when
  // every block arrived.
  using Receive = std::function<bool(int address, std::size_t imageSize, VUC& image, const SerComm::SerialLogSink&)>;
  Receive receiveReadings;
  Receive receiveSettings;
  // Writes a settings image (a user's send from the program window); true when echoed.
  std::function<bool(int address, const VUC& image, const SerComm::SerialLogSink&)> sendSettings;
  std::function<void(const SerComm::PressureSlots&, SerComm::PressureDueTimes&, const SerComm::SerialLogSink&)>
      broadcasts;
  // GUI thread, in the result job of a registration. No default here: the history layer
  // writes the line and the document hands its writer down.
  // params: the readings or settings list of the node's model; values: decoded from it.
  std::function<bool(int address, const ParList& params, const InstrPars& values,
                     const std::filesystem::path& folder, MasterLogKind)>
      appendMasterLog;
};

// The operations of the serial layer on that port; broadcastPause follows each pressure
// broadcast request.
CommOps PortOps(SerComm::CommSetWithHandle& port, std::chrono::milliseconds broadcastPause = std::chrono::seconds(3));

// Due test of a task: active node, task enabled, a usable interval, next strictly earlier
// than now. An interval of 0 or less is never due.
bool DueNow(bool act, bool enabled, long interval, long next, std::time_t now);
// The first point of the grid next + k * interval that is not earlier than now.
long Advance(long next, long interval, std::time_t now);
// A next time lying one interval or more ahead of now (the interval was shortened, or the
// clock stepped back): the advance rule pulls it back onto the grid.
bool FarAhead(long next, long interval, std::time_t now);

// The four communication tasks of a node, with their result signals.
enum class CommTask { ReadingsRx, SettingsRx, ReadingsReg, SettingsReg };
DocSignal SuccessSignal(CommTask task);
DocSignal FailureSignal(CommTask task);

// Serves one node per step, in address order from a cursor kept between steps.
// Threads: Step and Broadcasts on the communication thread only.
class Scheduler {
 public:
  // Posts a job for the GUI thread; false when it was not queued.
  using Poster = std::function<bool(std::function<void()> job)>;
  using Clock = std::function<std::time_t()>;

  // givenUp: true once the executor running this scheduler was replaced; from then on no
  // task starts and no next time moves, so its successor's schedule stays as it is.
  Scheduler(CommOps ops, Clock clock, std::function<bool()> givenUp = {});

  // One scheduling step: true when a node had at least one task performed. Jobs carry
  // emit so that they signal on the GUI thread.
  bool Step(InstrNetOpt& net, const Poster& post, const ConnFun& conn, bool firstStep,
            const std::filesystem::path& folder, const SerComm::SerialLogSink& sink);
  // Requests the due pressure broadcasts and stores their next times.
  void Broadcasts(InstrNetOpt& net, const SerComm::SerialLogSink& sink);

 private:
  bool RunTask(InstrNetOpt& net, int address, Node& node, CommTask task, const Poster& post, const ConnFun& conn,
               const std::filesystem::path& folder, const SerComm::SerialLogSink& sink);

  // An activity-log warning, at most once a minute, when a task is run more than one
  // interval after a due time that this scheduler set: the line cannot keep up.
  void WarnIfBehind(int address, CommTask task, long next, long interval, std::time_t now);
  // Stores a task's next time and notes it as one the scheduler waits for.
  void Store(int address, CommTask task, std::atomic<long>& next, long value);
  // Moves a next time lying in the past or far ahead onto the grid point in
  // [now, now + interval); a time within the coming interval stays.
  void Realign(int address, CommTask task, std::atomic<long>& next, long interval, std::time_t now);
  static constexpr std::time_t kBehindWarningEvery = 60;

  CommOps ops_;
  std::shared_ptr<const CommOps> shared_;  // what the result jobs use on the GUI thread
  Clock clock_;
  std::function<bool()> givenUp_;
  // The address of the next node to look at; empty at the end of the map. An address,
  // not an iterator: the GUI thread may remove nodes between two steps.
  std::optional<int> cursor_;
  bool started_ = false;
  std::map<std::pair<int, int>, long> waitedFor_;  // (address, task): the next time last stored
  std::time_t lastBehindWarning_ = 0;
};

// GUI thread: what a task's result job does. The node is looked up again (a removed node
// drops the result); the link state moves as of `when`; values are stored and, for a
// registration, the master log line written only after a success; then the signal.
struct TaskResult {
  int address = 0;
  CommTask task = CommTask::ReadingsRx;
  bool ok = false;
  std::time_t when = 0;
  InstrPars values;
  VUC image;
  std::filesystem::path folder;
};
void ApplyTaskResult(InstrNetOpt& net, const TaskResult& result, const CommOps& ops, const ConnFun& conn);

// Communication thread: one reception of a node's readings or settings (the scheduler's and
// a user's), decoded into the result; folder is left for the caller.
TaskResult PerformReception(const CommOps& ops, const Node& node, int address, CommTask task,
                            const std::function<std::time_t()>& clock, const SerComm::SerialLogSink& sink);

}  // namespace Velmara
