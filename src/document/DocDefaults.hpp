/*
 * Constants that option fields start from. GraphOptions takes several of them by address as
 * template arguments, which needs a single object for each; inline gives one object across all
 * sources.
 */
#pragma once
// The named program constants that stored options start from.

#include <string>

#include "document/CString.hpp"
#include "document/LOGFONTW.hpp"

namespace Velmara {

inline const std::wstring CTW_CTW_New_instrument = L"New instrument";
inline const bool CB_act = true;
inline const long CL_lld = 3600;
inline const bool CB_ola = true;
inline const bool CB_xr = true;
inline const long CL_xs = 30;
inline const bool CB_xt = true;
inline const bool CB_yr = true;
inline const long CL_ys = 3600;
inline const bool CB_yt = true;
inline const bool CB_gr = true;
inline const long CL_gs = 300;
inline const bool CB_gt = true;
inline const bool CB_hr = true;
inline const long CL_hs = 3600;
inline const bool CB_ht = true;
inline const bool CB_pr = false;
inline const long CL_ps = 604800;
inline const bool CB_vr = false;
inline const long CL_vs = 300;
inline const int CI_Prg_Rows = 44;
inline const bool CB_Time_As_ddhhmmss = true;
// Built by calls during dynamic initialization: Arial at height -27 for the graph and option
// fonts, and -20 for the program font.
inline const LOGFONTW LGF_graph = DefaultFontG();
inline const LOGFONTW LGF_options = DefaultFontA();
inline const LOGFONTW LGF_status = DefaultFontA();
inline const LOGFONTW LGF_program = DefaultFontP();
inline const float CCPGL_line_width = 0.5f;
inline const float CCPGL_time_angle = 10.0f;
inline const bool CCPGL_date_right_align = true;
inline const bool CCPGL_regular_spacing = false;
inline const CString CCS_DATE_FORMAT{L"%Y-%m-%d %H:%M:%S"};
// Width five, one decimal: 3.14159 prints as "  3.1".
inline const std::wstring CCPGLGphNrFmt = L"%5.1f";

}  // namespace Velmara
