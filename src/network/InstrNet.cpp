/*
 * Checks each node's copy-from link: a link to a missing address or another model is cleared, and
 * a valid one refreshes that node's option lists.
 */
#include "network/InstrNet.hpp"

namespace Velmara {

void InstrNet::ReconcileCopyLinks() {
  for (auto& [address, node] : mapImpl_) {
    const int from = node.Opt().cpyAdvFrm_;
    if (from == 0) continue;
    if (!mapImpl_.IsPresent(from) || mapImpl_.GetPresent(from).Code() != node.Code()) {
      NodeOpt opt = node.Opt();
      opt.cpyAdvFrm_ = 0;
      node.SetOpt(opt);
      continue;
    }
    node.CopyOptionLists(mapImpl_.GetPresent(from));
  }
}

}  // namespace Velmara
