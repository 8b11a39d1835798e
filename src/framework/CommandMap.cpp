/*
 * Dispatches command ids to handlers. An exact handler from On wins over ranges; otherwise the
 * first added range containing the id, inclusive at both ends, is used. On and OnUpdate replace an
 * earlier handler for the same id, while OnRange only appends. Each registration returns the map
 * for chaining.
 */
#include "framework/CommandMap.hpp"

#include <algorithm>

namespace Velmara {

CommandMap& CommandMap::On(int id, Handler handler) {
  handlers_[id] = std::move(handler);
  return *this;
}

CommandMap& CommandMap::OnRange(int first, int last, RangeHandler handler) {
  ranges_.push_back(Range{first, last, std::move(handler)});
  return *this;
}

CommandMap& CommandMap::OnUpdate(int id, UpdateHandler handler) {
  updates_[id] = std::move(handler);
  return *this;
}

bool CommandMap::OnCommand(int id) {
  if (auto it = handlers_.find(id); it != handlers_.end()) {
    // A copy: the handler may replace itself while it runs.
    Handler handler = it->second;
    handler();
    return true;
  }
  for (const Range& range : ranges_) {
    if (id >= range.first_ && id <= range.last_) {
      // Copied for the same reason as the exact handler above.
      RangeHandler handler = range.handler_;
      handler(id);
      return true;
    }
  }
  return false;
}

bool CommandMap::OnUpdateCommand(int id, CommandState& state) {
  auto it = updates_.find(id);
  if (it == updates_.end()) return false;
  // Update handlers run in place, without the copy the command handlers get.
  it->second(state);
  return true;
}

bool CommandMap::HasCommand(int id) const {
  return handlers_.count(id) != 0 ||
         std::any_of(ranges_.begin(), ranges_.end(),
                     [id](const Range& r) { return id >= r.first_ && id <= r.last_; });
}

}  // namespace Velmara
