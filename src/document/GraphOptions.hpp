#pragma once
// The options of the graphic view, as the document stores them.

#include <string>

#include "document/DocDefaults.hpp"
#include "document/NoInit.hpp"

namespace Velmara {

struct GraphOptions {
  NoInitS<LOGFONTW, &LGF_graph> gLF_;
  NoInit<unsigned long, 0> gRGB_;  // 0x00BBGGRR
  NoInitS<float, &CCPGL_line_width> gphLTh_;
  NoInitS<float, &CCPGL_time_angle> gphDAg_;
  NoInitS<bool, &CCPGL_date_right_align> gphDRA_;
  NoInitS<bool, &CCPGL_regular_spacing> gphRSp_;
  NoInit<bool, false> gphIsP_;
  NoInitS<CString, &CCS_DATE_FORMAT> dteFmt_;  // strftime-style
  NoInitS<std::wstring, &CCPGLGphNrFmt> gphNFm_;  // printf-style

  bool operator==(const GraphOptions&) const = default;
};

}  // namespace Velmara
