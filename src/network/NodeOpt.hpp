#pragma once
// The user's options of one instrument; times in seconds.

#include <string>

namespace Velmara {

// The fixed name of a new instrument (not translated).
inline constexpr const wchar_t* kNewInstrumentName = L"New instrument";

struct NodeOpt {
  std::wstring nm_ = kNewInstrumentName;
  bool act_ = true;
  int cpyAdvFrm_ = 0;  // address whose option lists this node copies; 0 for none
  long lostLinkDelay_ = 3600;
  bool actOnLinkAlarm_ = true;
  // Periodic tasks: enabled, interval, also at start-up.
  bool xr_ = true;  // reception of readings
  long xs_ = 30;
  bool xt_ = true;
  bool yr_ = true;  // reception of settings
  long ys_ = 3600;
  bool yt_ = true;
  bool gr_ = true;  // registration of readings
  long gs_ = 300;
  bool gt_ = true;
  bool hr_ = true;  // registration of settings
  long hs_ = 3600;
  bool ht_ = true;
  bool pr_ = false;  // plot print, edited in days
  long ps_ = 604800;
  bool vr_ = false;  // plot update
  long vs_ = 300;

  bool operator==(const NodeOpt&) const = default;
};

}  // namespace Velmara
