#pragma once
// The document's graph settings.

#include "document/GraphOptions.hpp"

namespace Velmara {

struct VlxDocIGph {
  GraphOptions gO_;
};

}  // namespace Velmara
