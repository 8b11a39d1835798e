#pragma once
// Per-parameter, per-sub-group and per-group display options of one node.

#include <cstddef>
#include <string>

namespace Velmara {

struct InstrParOptSt {  // status view
  std::wstring stTextOpt_;
  bool stDefOpt_ = false;
  bool operator==(const InstrParOptSt&) const = default;
};

struct InstrParOptPlt {  // graph
  std::wstring pltTextOpt_;
  bool pltDefOpt_ = false;
  bool operator==(const InstrParOptPlt&) const = default;
};

struct InstrParOptFrm {  // program view (form)
  std::wstring frmTextOpt_;
  bool frmDefOpt_ = true;
  bool frmFreeOpt_ = false;
  bool frmNewCol_ = false;
  std::size_t subIdx_ = 0;  // sub group entry; not stored, recomputed after a load
  bool operator==(const InstrParOptFrm&) const = default;
};

struct InstrParOptFrmSub {  // form sub group
  std::wstring frmTextOptSub_;
  bool frmDefOptSub_ = false;
  bool frmSubNewCol_ = false;
  std::size_t grpIdx_ = 0;  // group entry; not stored, recomputed after a load
  bool operator==(const InstrParOptFrmSub&) const = default;
};

struct InstrParOptFrmGrp {  // form group
  std::wstring frmTextOptGrp_;
  bool frmDefOptGrp_ = false;
  bool frmGrpNewCol_ = false;
  bool operator==(const InstrParOptFrmGrp&) const = default;
};

}  // namespace Velmara
