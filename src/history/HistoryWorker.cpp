#include "history/HistoryWorker.hpp"

#include <algorithm>

namespace Velmara {

// Runs one thread that takes queued read requests in order and reads each through its follower, or
// through a plain ReadHistory when it has none. Post and Run share the queue and stopping flag
// under mutex_; the destructor sets the flag, clears the queue and joins.
HistoryWorker::HistoryWorker() : thread_([this] { Run(); }) {}

HistoryWorker::~HistoryWorker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void HistoryWorker::Post(Request request, Done done) {
  {
    const std::lock_guard lock(mutex_);
    // A replaced request keeps its place in the queue. Requests without a follower compare equal,
    // so a waiting one of them is replaced likewise.
    const auto same = std::find_if(queue_.begin(), queue_.end(), [&request](const Job& job) {
      return job.request_.follower_ == request.follower_;
    });
    if (same != queue_.end())
      *same = Job{std::move(request), std::move(done)};
    else
      queue_.push_back(Job{std::move(request), std::move(done)});
  }
  wake_.notify_one();
}

void HistoryWorker::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Stops before taking another job, even if one was posted after the queue was cleared.
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    const Request& r = job.request_;
    try {
      HistoryData data = r.follower_ ? r.follower_->Read(r.params_, r.series_, r.file_, r.from_, r.to_, r.allReadings_)
                                     : ReadHistory(r.params_, r.series_, r.file_, r.from_, r.to_, r.allReadings_);
      if (job.done_) job.done_(std::move(data));
    } catch (const std::exception&) {
      // Out of memory for a huge period: the window keeps what it shows.
    }
  }
}

std::shared_ptr<HistoryWorker> HistoryWorker::Shared() {
  static std::mutex mutex;
  // A weak_ptr, so the worker ends when its last holder lets go, and a later call makes a new one.
  static std::weak_ptr<HistoryWorker> shared;
  const std::lock_guard lock(mutex);
  std::shared_ptr<HistoryWorker> worker = shared.lock();
  if (!worker) {
    worker = std::make_shared<HistoryWorker>();
    shared = worker;
  }
  return worker;
}

}  // namespace Velmara
