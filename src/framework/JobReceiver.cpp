/*
 * Delivers posted jobs as custom events. Post wraps a job in a JobEvent and queues it to the
 * receiver under the shared mutex, and the receiver's event handler runs it through CallGuarded.
 * While a JobHold lives, arriving jobs are parked in a static list with a guarded pointer to their
 * receiver. They are posted again when the hold count drops to zero.
 */
#include "framework/JobReceiver.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <vector>

#include "framework/DispatchGuard.hpp"

namespace Velmara {

namespace {

// One event type, registered once for all receivers.
const QEvent::Type kJobEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class JobEvent : public QEvent {
 public:
  explicit JobEvent(GuiPoster::Job job) : QEvent(kJobEvent), job_(std::move(job)) {}
  GuiPoster::Job job_;
};

// GUI thread only.
struct Held {
  QPointer<QObject> receiver_;
  GuiPoster::Job job_;
};
int holds = 0;
std::vector<Held>& HeldJobs() {
  static std::vector<Held> jobs;
  return jobs;
}

}  // namespace

JobHold::JobHold() { ++holds; }

JobHold::~JobHold() {
  if (--holds > 0) return;
  std::vector<Held> jobs = std::move(HeldJobs());
  // A moved-from vector has unspecified contents, so it is cleared explicitly before new holds
  // append to it.
  HeldJobs().clear();
  for (Held& held : jobs)
    if (held.receiver_) QCoreApplication::postEvent(held.receiver_, new JobEvent(std::move(held.job_)));
}

bool JobHold::Active() { return holds > 0; }

bool GuiPoster::Post(Job job) const {
  if (!target_ || !job) return false;
  std::lock_guard lock(target_->mutex_);
  // The receiver is already destroyed, so the job is not posted and the caller gets false.
  if (target_->receiver_ == nullptr) return false;
  // Qt takes the event and deletes it, also when the receiver goes before it is delivered.
  QCoreApplication::postEvent(target_->receiver_, new JobEvent(std::move(job)));
  return true;
}

JobReceiver::JobReceiver(QObject* parent)
    : QObject(parent), target_(std::make_shared<detail::PostTarget>()) {
  target_->receiver_ = this;
}

JobReceiver::~JobReceiver() {
  // Taken so the pointer cannot be cleared while a Post on another thread is between its null
  // check and postEvent.
  std::lock_guard lock(target_->mutex_);
  target_->receiver_ = nullptr;
}

bool JobReceiver::event(QEvent* event) {
  if (event->type() != kJobEvent) return QObject::event(event);
  auto* job = static_cast<JobEvent*>(event);
  if (JobHold::Active()) {
    // Appended in arrival order and reposted front to back, so held jobs keep their order.
    HeldJobs().push_back({this, std::move(job->job_)});
    return true;
  }
  CallGuarded(job->job_);
  return true;
}

}  // namespace Velmara
