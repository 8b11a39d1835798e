#pragma once
// The document's passwords, language, program-view options and network. The document's
// threads, queues and change signal join this part later.

#include <cstddef>
#include <string>

#include "document/DocDefaults.hpp"
#include "document/NoInit.hpp"
#include "network/InstrNetOpt.hpp"

namespace Velmara {

struct VlxDocIStd {
  VlxDocIStd();

  bool modified_ = false;
  bool userLoggedIn_ = false;  // never stored
  bool supLoggedIn_ = false;   // never stored
  std::wstring pass_;
  std::wstring passSup_;
  std::size_t lng_ = 0;  // a new document takes the current language
  NoInitS<int, &CI_Prg_Rows> prgRows_;
  NoInitS<bool, &CB_Time_As_ddhhmmss> tm_dhms_;
  InstrNetOpt net_;
};

}  // namespace Velmara
