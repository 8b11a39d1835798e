#pragma once
// The document layer's own tests reach what the windows never see: the threads' context
// and the raw command queue of the communication thread.

#include <functional>
#include <utility>

#include "document/VlxDoc.hpp"

namespace Velmara {

struct VlxDocInside {
  static const CommContext& Context(const VlxDoc& doc) { return doc.Context(); }
  static Result PostNetworkCommand(VlxDoc& doc, std::function<void()> command) {
    return doc.PostNetworkCommand(std::move(command));
  }
};

}  // namespace Velmara
