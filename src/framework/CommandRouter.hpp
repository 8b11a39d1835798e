#pragma once
// Routes a command number along a chain of targets: the active view, its document, the child
// frame, the main frame, the application. The first target that takes it ends the route.

#include <functional>
#include <vector>

#include "framework/CommandTarget.hpp"

namespace Velmara {

class CommandRouter {
 public:
  // The current chain, asked afresh for every command; null entries are skipped.
  using Chain = std::vector<CommandTarget*>;
  using ChainSource = std::function<Chain()>;

  explicit CommandRouter(ChainSource source) : source_(std::move(source)) {}

  // False when no target takes the command.
  bool Run(int id) const;
  // The first update handler on the route decides; without one the command is enabled
  // exactly when some target takes it.
  CommandState Update(int id) const;

 private:
  ChainSource source_;
};

}  // namespace Velmara
