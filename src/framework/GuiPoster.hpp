#pragma once
// A handle that hands jobs from any thread to the GUI thread (a queued call), where they run
// in the order posted. Handles are cheap copies; a post after the receiver is gone is
// dropped and says so.

#include <functional>
#include <memory>
#include <mutex>

class QObject;

namespace Velmara {

namespace detail {
// Shared between a JobReceiver and its posters.
struct PostTarget {
  std::mutex mutex_;            // protects receiver_ against the receiver's destruction
  QObject* receiver_ = nullptr;  // written by the receiver on the GUI thread
};
}  // namespace detail

class GuiPoster {
 public:
  using Job = std::function<void()>;

  GuiPoster() = default;
  // Any thread. False when no receiver takes jobs any more.
  bool Post(Job job) const;

 private:
  friend class JobReceiver;
  explicit GuiPoster(std::shared_ptr<detail::PostTarget> target) : target_(std::move(target)) {}

  std::shared_ptr<detail::PostTarget> target_;
};

}  // namespace Velmara
