/*
 * Looks up instruments in a snapshot and swaps the box's current snapshot under a mutex, while
 * readers keep whichever snapshot they already got.
 */
#include "http/StatusSnapshot.hpp"

#include <algorithm>

namespace Velmara {

const InstrumentState* StatusSnapshot::Find(int address) const {
  // Binary search, so it needs instruments_ in ascending address order; with a repeated address
  // the first match is returned.
  const auto it = std::lower_bound(instruments_.begin(), instruments_.end(), address,
                                   [](const InstrumentState& s, int a) { return s.address_ < a; });
  return it != instruments_.end() && it->address_ == address ? &*it : nullptr;
}

// Starts with an empty snapshot, so Get returns a usable pointer before the first Publish.
SnapshotBox::SnapshotBox() : current_(std::make_shared<StatusSnapshot>()) {}

void SnapshotBox::Publish(std::shared_ptr<const StatusSnapshot> snapshot) {
  const std::lock_guard lock(mutex_);
  current_ = std::move(snapshot);
}

std::shared_ptr<const StatusSnapshot> SnapshotBox::Get() const {
  const std::lock_guard lock(mutex_);
  return current_;
}

}  // namespace Velmara
