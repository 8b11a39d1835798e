#pragma once
// A parameter definition made by a test: a value type, flags and texts, nothing else.
// Header only: the test that uses it links the catalogue and values layers.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/InstrParPure.hpp"
#include "catalogue/ParamTables.hpp"
#include "network/InstrParOpt.hpp"

namespace Velmara::Test {

// Flags as letters: r read, s set, p pad, l slave, o read-only, a network address,
// m bit main, b bit sub.
class FakePar final : public InstrParPure {
 public:
  FakePar(std::wstring id, const std::wstring& type, const std::string& flags,
          std::optional<double> min = std::nullopt, std::optional<double> max = std::nullopt)
      : id_(std::move(id)), range_(newRTTRange(type, min, max, std::nullopt)) {
    auto has = [&](char c) { return flags.find(c) != std::string::npos; };
    read_ = has('r');
    set_ = has('s');
    pad_ = has('p');
    slave_ = has('l');
    ro_ = has('o');
    maNetAdd_ = has('a');
    bitMain_ = has('m');
    bitSub_ = has('b');
  }

  std::shared_ptr<const RTTRange> Range() const override { return range_; }
  std::wstring ParID() const override { return id_; }
  std::wstring StatusText() const override { return L"st " + id_; }
  std::wstring DialogText() const override { return L"dlg " + id_; }
  std::wstring UserText() const override { return id_; }
  std::wstring DisplayCode() const override { return id_; }
  const GroupSubRec& SubGroup() const override { return sub_; }
  std::int32_t Mult() const override { return 0; }
  boost::any MinValue() const override { return range_->MinValue(); }
  boost::any MaxValue() const override { return range_->MaxValue(); }
  boost::any DefaultValue() const override { return range_->DefaultValue(); }
  std::vector<std::wstring> RemTexts() const override { return {}; }
  bool IsDSt() const override { return false; }
  bool IsAl() const override { return false; }
  bool IsRead() const override { return read_; }
  bool IsSet() const override { return set_; }
  bool IsSlave() const override { return slave_; }
  bool IsRO() const override { return ro_; }
  bool IsRTC() const override { return false; }
  bool IsMaNetAdd() const override { return maNetAdd_; }
  bool IsSlNetAdd() const override { return false; }
  bool IsBitMain() const override { return bitMain_; }
  bool IsBitSub() const override { return bitSub_; }
  bool IsPad() const override { return pad_; }

 private:
  std::wstring id_;
  std::shared_ptr<RTTRange> range_;
  GroupSubRec sub_;
  bool read_ = false, set_ = false, pad_ = false, slave_ = false, ro_ = false;
  bool maNetAdd_ = false, bitMain_ = false, bitSub_ = false;
};

// A model of parameters and its form option lists: every parameter shown, sub group and
// group titles off unless a test switches them on.
struct FakeForm {
  ParList params_;
  std::vector<InstrParOptFrm> frm_;
  std::vector<InstrParOptFrmSub> sub_;
  std::vector<InstrParOptFrmGrp> grp_;

  // Adds `count` parameters in a new sub group (and a new group when asked).
  FakeForm& Add(int count, const std::wstring& type, const std::string& flags,
                bool newGroup = false) {
    if (grp_.empty() || newGroup) grp_.push_back({L"group " + std::to_wstring(grp_.size()), false, false});
    sub_.push_back({L"sub " + std::to_wstring(sub_.size()), false, false, grp_.size() - 1});
    for (int k = 0; k < count; ++k) {
      const std::wstring id = L"P" + std::to_wstring(params_.size());
      params_.push_back(std::make_shared<FakePar>(id, type, flags));
      InstrParOptFrm frm;
      frm.frmTextOpt_ = L"label " + id;
      frm.subIdx_ = sub_.size() - 1;
      frm_.push_back(frm);
    }
    return *this;
  }
};

}  // namespace Velmara::Test
