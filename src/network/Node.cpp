/*
 * Holds one instrument node behind an Impl that a Node copy duplicates: its model, the model's
 * parameter list, one value per parameter, validity flags and five display option lists.
 * BuildDefaults walks the parameters once to record the reading and setting positions and open sub
 * group and group entries. LatestReadings and LatestSettings scatter a packed value list into
 * those positions, and CurrentSettings gathers the settings back. SubGroupCount, GroupCount and
 * RecomputeIndices repeat the same boundary walk, so their counts and indices agree with the
 * default lists.
 */
#include "network/Node.hpp"

#include <atomic>

#include "base/Assert.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/InstrTables.hpp"
#include "catalogue/ParamTables.hpp"

namespace Velmara {

struct Node::Impl {
  // std::atomic can be neither copied nor assigned. This wrapper loads and stores instead, so Impl
  // keeps its generated copy, which Node's copy constructor relies on. The two flags are copied by
  // separate loads, not as one snapshot.
  struct CopyableAtomicBool {
    std::atomic<bool> v_{false};
    CopyableAtomicBool() = default;
    CopyableAtomicBool(const CopyableAtomicBool& o) : v_(o.v_.load()) {}
    CopyableAtomicBool& operator=(const CopyableAtomicBool& o) {
      v_.store(o.v_.load());
      return *this;
    }
    CopyableAtomicBool& operator=(bool b) {
      v_.store(b);
      return *this;
    }
    operator bool() const { return v_.load(); }
  };

  std::shared_ptr<const Instr> type_;
  ParList params_;
  // Indices into params_, in ascending order. A parameter is listed in readPos_ when IsRead, in
  // setPos_ when IsSet, and may be listed in both or in neither.
  std::vector<std::size_t> readPos_;
  std::vector<std::size_t> setPos_;
  std::vector<InstrParOptSt> vIPOSt_;
  std::vector<InstrParOptPlt> vIPOPlt_;
  std::vector<InstrParOptFrm> vIPOFrm_;
  std::vector<InstrParOptFrmSub> vIPOFrmSub_;
  std::vector<InstrParOptFrmGrp> vIPOFrmGrp_;
  NodeOpt nodeOpt_;
  NodeSt nodeSt_;
  // One boost::any per parameter, indexed like params_. Entries stay empty until a reading or
  // setting list fills them.
  InstrPars values_;
  // Set by the GUI thread, read by the communication thread's start-up rule.
  CopyableAtomicBool readingsValid_;
  CopyableAtomicBool settingsValid_;

  void BuildDefaults();
};

namespace {

const GroupSubRec& SubOf(const InstrParPure& par) { return par.SubGroup(); }
const std::wstring& GroupKeyOf(const GroupSubRec& sub) { return GroupAt(sub.group_).id_; }

}  // namespace

// Default option lists: walk the parameters, opening a sub group entry (and a group entry
// when the group changes too) wherever the sub group key changes.
void Node::Impl::BuildDefaults() {
  vIPOSt_.clear();
  vIPOPlt_.clear();
  vIPOFrm_.clear();
  vIPOFrmSub_.clear();
  vIPOFrmGrp_.clear();
  readPos_.clear();
  setPos_.clear();
  std::wstring prevSub, prevGroup;
  bool prevIsSet = false;
  for (std::size_t i = 0; i < params_.size(); ++i) {
    const InstrParPure& par = *params_[i];
    const bool isSet = par.IsSet();
    // True when this parameter's IsSet differs from the previous one's, and never for the first
    // parameter. A group entry opened at a switch to settings, or a sub group entry opened at a
    // switch away from settings, gets its new-column flag.
    const bool switched = i > 0 && isSet != prevIsSet;
    prevIsSet = isSet;
    if (par.IsRead()) readPos_.push_back(i);
    if (isSet) setPos_.push_back(i);

    vIPOSt_.push_back({par.StatusText(), par.IsDSt()});
    vIPOPlt_.push_back({par.StatusText(), par.IsDSt()});
    const GroupSubRec& sub = SubOf(par);
    // An entry opens on the first parameter or when the sub group id differs from the previous
    // parameter's. The group key is compared only then, and an id that reappears later opens a
    // second entry, so ids A, A, B, A give three entries.
    if (vIPOFrmSub_.empty() || sub.id_ != prevSub) {
      const std::wstring& groupKey = GroupKeyOf(sub);
      if (vIPOFrmGrp_.empty() || groupKey != prevGroup) {
        vIPOFrmGrp_.push_back({TextAt(GroupAt(sub.group_).dlg_), isSet, switched && isSet});
        prevGroup = groupKey;
      }
      vIPOFrmSub_.push_back(
          {TextAt(sub.dlg_), par.IsRead(), switched && !isSet, vIPOFrmGrp_.size() - 1});
      prevSub = sub.id_;
    }
    InstrParOptFrm frm;
    frm.frmTextOpt_ = par.DialogText();
    // Points at the sub group entry just opened or still open, so subIdx_ never passes the end of
    // vIPOFrmSub_.
    frm.subIdx_ = vIPOFrmSub_.size() - 1;
    vIPOFrm_.push_back(frm);
  }
  // Sized to params_ so that readPos_ and setPos_ always index inside it.
  values_.assign(params_.size(), boost::any());
}

Node::Node(const std::wstring& code) : Node(std::shared_ptr<const Instr>(InstrByCode(code))) {}

Node::Node(std::shared_ptr<const Instr> type) : impl_(std::make_unique<Impl>()) {
  VL_ASSERT(type != nullptr, "type!=nullptr");
  impl_->type_ = std::move(type);
  // The node keeps its own ParList, and BuildDefaults and the grouping walks read that list.
  impl_->params_ = impl_->type_->Params();
  impl_->BuildDefaults();
}

// The new Impl is built from the other's, so option lists, values and flags are separate
// afterwards. type_ still shares the model.
Node::Node(const Node& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
Node& Node::operator=(const Node& other) {
  if (this != &other) impl_ = std::make_unique<Impl>(*other.impl_);
  return *this;
}
// A moved-from Node has a null impl_, so it may only be assigned to or destroyed.
Node::Node(Node&& other) noexcept = default;
Node& Node::operator=(Node&& other) noexcept = default;
Node::~Node() = default;

const Instr& Node::Type() const { return *impl_->type_; }
std::wstring Node::Code() const { return impl_->type_->Code(); }
const ParList& Node::Params() const { return impl_->params_; }
std::size_t Node::ReadingCount() const { return impl_->readPos_.size(); }
std::size_t Node::SettingCount() const { return impl_->setPos_.size(); }
const std::vector<std::size_t>& Node::ReadingPositions() const { return impl_->readPos_; }
const std::vector<std::size_t>& Node::SettingPositions() const { return impl_->setPos_; }

const NodeOpt& Node::Opt() const { return impl_->nodeOpt_; }
void Node::SetOpt(const NodeOpt& opt) { impl_->nodeOpt_ = opt; }
const NodeSt& Node::St() const { return impl_->nodeSt_; }
NodeSt& Node::St() { return impl_->nodeSt_; }
void Node::SetSt(const NodeSt& st) { impl_->nodeSt_ = st; }

InstrPars Node::Values() const { return impl_->values_; }

// Example: with readPos_ {0, 2, 5}, values {a, b, c} store a at 0, b at 2 and c at 5, and every
// other position keeps its value.
void Node::LatestReadings(const InstrPars& values) {
  VL_ASSERT(values.size() == impl_->readPos_.size(),
            "Wrong assignment in VL::Node::LatestReadings: size of new value is incorrect");
  for (std::size_t k = 0; k < values.size(); ++k) impl_->values_[impl_->readPos_[k]] = values[k];
  impl_->readingsValid_ = true;
}

void Node::LatestSettings(const InstrPars& values) {
  VL_ASSERT(values.size() == impl_->setPos_.size(),
            "Wrong assignment in VL::Node::LatestSettings: size of new value is incorrect");
  for (std::size_t k = 0; k < values.size(); ++k) impl_->values_[impl_->setPos_[k]] = values[k];
  impl_->settingsValid_ = true;
}

bool Node::ReadingsValid() const { return impl_->readingsValid_; }
bool Node::SettingsValid() const { return impl_->settingsValid_; }

// Gathers values in setPos_ order, the packed layout LatestSettings takes, so passing the result
// back stores the same values.
InstrPars Node::CurrentSettings() const {
  InstrPars out;
  out.reserve(impl_->setPos_.size());
  for (std::size_t pos : impl_->setPos_) out.push_back(impl_->values_[pos]);
  return out;
}

std::vector<InstrParOptSt>& Node::VIPOSt() { return impl_->vIPOSt_; }
std::vector<InstrParOptPlt>& Node::VIPOPlt() { return impl_->vIPOPlt_; }
std::vector<InstrParOptFrm>& Node::VIPOFrm() { return impl_->vIPOFrm_; }
std::vector<InstrParOptFrmSub>& Node::VIPOFrmSub() { return impl_->vIPOFrmSub_; }
std::vector<InstrParOptFrmGrp>& Node::VIPOFrmGrp() { return impl_->vIPOFrmGrp_; }
const std::vector<InstrParOptSt>& Node::VIPOSt() const { return impl_->vIPOSt_; }
const std::vector<InstrParOptPlt>& Node::VIPOPlt() const { return impl_->vIPOPlt_; }
const std::vector<InstrParOptFrm>& Node::VIPOFrm() const { return impl_->vIPOFrm_; }
const std::vector<InstrParOptFrmSub>& Node::VIPOFrmSub() const { return impl_->vIPOFrmSub_; }
const std::vector<InstrParOptFrmGrp>& Node::VIPOFrmGrp() const { return impl_->vIPOFrmGrp_; }

// Copies only the option lists, not the values, flags or model. The entries line up only when both
// nodes have the same model, which ReconcileCopyLinks checks by code before calling this.
void Node::CopyOptionLists(const Node& from) {
  if (&from == this) return;
  impl_->vIPOSt_ = from.impl_->vIPOSt_;
  impl_->vIPOPlt_ = from.impl_->vIPOPlt_;
  impl_->vIPOFrm_ = from.impl_->vIPOFrm_;
  impl_->vIPOFrmSub_ = from.impl_->vIPOFrmSub_;
  impl_->vIPOFrmGrp_ = from.impl_->vIPOFrmGrp_;
}

// Counts sub group id changes between neighbouring parameters, plus one for the first, and 0 when
// there are no parameters. Ids A, A, B, A give 3, matching vIPOFrmSub_ after BuildDefaults.
std::size_t Node::SubGroupCount() const {
  std::size_t count = 0;
  const GroupSubRec* prev = nullptr;
  for (const auto& par : impl_->params_) {
    const GroupSubRec& sub = SubOf(*par);
    if (prev == nullptr || sub.id_ != prev->id_) ++count;
    prev = &sub;
  }
  return count;
}

// A group change is checked only at a sub group boundary, as in BuildDefaults, so the count
// matches vIPOFrmGrp_'s default size.
std::size_t Node::GroupCount() const {
  std::size_t count = 0;
  const GroupSubRec* prevSub = nullptr;
  const std::wstring* prevGroup = nullptr;
  for (const auto& par : impl_->params_) {
    const GroupSubRec& sub = SubOf(*par);
    if (prevSub == nullptr || sub.id_ != prevSub->id_) {
      const std::wstring& group = GroupKeyOf(sub);
      if (prevGroup == nullptr || group != *prevGroup) ++count;
      prevGroup = &group;
    }
    prevSub = &sub;
  }
  return count;
}

// Every sub group record gets the index of its group entry, every parameter record the
// index of its sub group entry, counted as the default lists are built.
void Node::RecomputeIndices() {
  // Example: sub ids A, A, B with A in group G and B in group H give grpIdx_ 0 and 1 to the two
  // sub group entries, and subIdx_ 0, 0, 1 to the three parameter entries.
  std::size_t subCount = 0, groupCount = 0;
  const GroupSubRec* prevSub = nullptr;
  const std::wstring* prevGroup = nullptr;
  for (std::size_t i = 0; i < impl_->params_.size(); ++i) {
    const GroupSubRec& sub = SubOf(*impl_->params_[i]);
    if (prevSub == nullptr || sub.id_ != prevSub->id_) {
      ++subCount;
      const std::wstring& group = GroupKeyOf(sub);
      if (prevGroup == nullptr || group != *prevGroup) ++groupCount;
      prevGroup = &group;
      // The bounds checks skip positions past the end of the stored lists, so lists shorter than
      // the parameter walk are never written past their end.
      if (subCount - 1 < impl_->vIPOFrmSub_.size())
        impl_->vIPOFrmSub_[subCount - 1].grpIdx_ = groupCount - 1;
    }
    prevSub = &sub;
    if (i < impl_->vIPOFrm_.size()) impl_->vIPOFrm_[i].subIdx_ = subCount - 1;
  }
}

}  // namespace Velmara
