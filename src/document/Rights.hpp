#pragma once
// Who may change the network, and who gets the advanced parts of instrument editing.

namespace Velmara {

inline bool Access(bool userLoggedIn, bool supLoggedIn, bool userPasswordEmpty) {
  return userLoggedIn || supLoggedIn || userPasswordEmpty;
}

inline bool SupervisorRights(bool supLoggedIn, bool supPasswordEmpty) {
  return supLoggedIn || supPasswordEmpty;
}

}  // namespace Velmara
