#pragma once
// One instrument of the network: its model, display option lists, options, state and
// latest values.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/Instr.hpp"
#include "network/InstrLink.hpp"
#include "network/InstrParOpt.hpp"
#include "network/NodeOpt.hpp"
#include "network/NodeSt.hpp"
#include "values/RTType.hpp"

namespace Velmara {

class Node {
 public:
  using InstrLink = Velmara::InstrLink;

  // A node of the model with that code, default options and empty values (InstrBadRef).
  explicit Node(const std::wstring& code);
  explicit Node(std::shared_ptr<const Instr> type);
  Node(const Node& other);
  Node& operator=(const Node& other);
  Node(Node&& other) noexcept;
  Node& operator=(Node&& other) noexcept;
  ~Node();

  const Instr& Type() const;
  std::wstring Code() const;
  // The model's parameters, in catalogue order.
  const ParList& Params() const;
  std::size_t ReadingCount() const;
  std::size_t SettingCount() const;
  // Positions in Params() of the reading and of the setting parameters.
  const std::vector<std::size_t>& ReadingPositions() const;
  const std::vector<std::size_t>& SettingPositions() const;

  const NodeOpt& Opt() const;
  void SetOpt(const NodeOpt& opt);
  const NodeSt& St() const;
  // The communication thread advances the next due times through this reference.
  NodeSt& St();
  void SetSt(const NodeSt& st);

  // A copy of the latest values, one per parameter; empty until received.
  InstrPars Values() const;
  // Stores one value per reading (setting) parameter; a wrong count is an assertion
  // failure and leaves the node unchanged.
  void LatestReadings(const InstrPars& values);
  void LatestSettings(const InstrPars& values);
  bool ReadingsValid() const;
  bool SettingsValid() const;
  // The latest values of the setting parameters (empty holders until received).
  InstrPars CurrentSettings() const;

  std::vector<InstrParOptSt>& VIPOSt();
  std::vector<InstrParOptPlt>& VIPOPlt();
  std::vector<InstrParOptFrm>& VIPOFrm();
  std::vector<InstrParOptFrmSub>& VIPOFrmSub();
  std::vector<InstrParOptFrmGrp>& VIPOFrmGrp();
  const std::vector<InstrParOptSt>& VIPOSt() const;
  const std::vector<InstrParOptPlt>& VIPOPlt() const;
  const std::vector<InstrParOptFrm>& VIPOFrm() const;
  const std::vector<InstrParOptFrmSub>& VIPOFrmSub() const;
  const std::vector<InstrParOptFrmGrp>& VIPOFrmGrp() const;

  // Copies the five option lists of another node of the same model.
  void CopyOptionLists(const Node& from);
  // The lengths the model gives to the sub group and group lists.
  std::size_t SubGroupCount() const;
  std::size_t GroupCount() const;
  // Recomputes the form records' sub group and group indices from the model.
  void RecomputeIndices();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Velmara
