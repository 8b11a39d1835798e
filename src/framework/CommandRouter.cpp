/*
 * Passes a command number along the chain the source returns, skipping null targets: Run stops at
 * the first target that takes it, Update at the first update handler that answers.
 */
#include "framework/CommandRouter.hpp"

namespace Velmara {

bool CommandRouter::Run(int id) const {
  for (CommandTarget* target : source_()) {
    if (target != nullptr && target->OnCommand(id)) return true;
  }
  return false;
}

CommandState CommandRouter::Update(int id) const {
  // Fetched once, so both passes below walk the same targets.
  const Chain chain = source_();
  CommandState state;
  for (CommandTarget* target : chain) {
    if (target != nullptr && target->OnUpdateCommand(id, state)) return state;
  }
  // No update handler answered, so enabled_ becomes true only if some target would take the
  // command.
  state.enabled_ = false;
  for (CommandTarget* target : chain) {
    if (target != nullptr && target->HasCommand(id)) {
      state.enabled_ = true;
      break;
    }
  }
  return state;
}

}  // namespace Velmara
