#pragma once
// Fonts and text colours of the options, status and program views.

#include "document/DocDefaults.hpp"
#include "document/NoInit.hpp"

namespace Velmara {

struct VlxDocIMFC {
  NoInitS<LOGFONTW, &LGF_options> oLF_;
  NoInitS<LOGFONTW, &LGF_status> sLF_;
  NoInitS<LOGFONTW, &LGF_program> pLF_;
  NoInit<unsigned long, 0> oRGB_;
  NoInit<unsigned long, 0> sRGB_;
  NoInit<unsigned long, 0> pRGB_;

  bool operator==(const VlxDocIMFC&) const = default;
};

}  // namespace Velmara
