#pragma once
// Reads master logs on a thread of its own, so that the windows never wait for a disk.
// Each request reads through the follower of its window, so a window's later reads only
// read what was added since; the finished series go to the request's callback, on the
// worker's thread: the caller passes them on to where they are wanted.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "catalogue/InstrParPure.hpp"
#include "history/HistoryData.hpp"
#include "history/HistoryReader.hpp"

namespace Velmara {

class HistoryWorker {
 public:
  struct Request {
    std::shared_ptr<HistoryFollower> follower_;
    ParList params_;
    std::vector<HistorySeries> series_;
    std::filesystem::path file_;
    long from_ = 0;
    long to_ = 0;
    bool allReadings_ = false;
  };
  // Runs on the worker's thread; an exception from it is swallowed.
  using Done = std::function<void(HistoryData)>;

  HistoryWorker();
  // Waits for the read under way; the queued ones are dropped without their callbacks.
  ~HistoryWorker();
  HistoryWorker(const HistoryWorker&) = delete;
  HistoryWorker& operator=(const HistoryWorker&) = delete;

  // Queues a read, in the order asked. A request of a follower that still waits in the queue
  // is replaced (its callback never runs): only the newest period counts.
  void Post(Request request, Done done);

  // The worker of the process while anybody holds it; made again when asked after that.
  static std::shared_ptr<HistoryWorker> Shared();

 private:
  void Run();

  struct Job {
    Request request_;
    Done done_;
  };
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace Velmara
