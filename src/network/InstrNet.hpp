#pragma once
// The network: the map of nodes of one document.

#include "network/MAP.hpp"

namespace Velmara {

struct InstrNet {
  MAP mapImpl_;

  // Before a save: a node whose cpyAdvFrm_ names a missing address or another model is
  // unlinked (0); otherwise it takes copies of that node's five option lists. Ascending
  // address order.
  void ReconcileCopyLinks();
};

}  // namespace Velmara
