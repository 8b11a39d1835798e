/*
 * Declares the catalogue's parameter definition, which holds only a position in the parameter
 * table and the range built from that record. Min, max and default come from that stored range,
 * and every other query goes back to the record, so the table has to keep its contents while the
 * object is in use.
 */
#pragma once
// The catalogue's parameter definition: answers from the parameter table by position.

#include <cstddef>
#include <memory>

#include "catalogue/InstrParPure.hpp"

namespace Velmara {

// Defined in ParamTables.hpp; only a reference to it is returned here.
struct ParRec;

class IPPXMLRef : public InstrParPure {
 public:
  // Builds the range from the record at `pos` (std::invalid_argument for an unknown type).
  explicit IPPXMLRef(std::size_t pos);

  // A shared pointer, so that raw range pointers taken from it (as ParamLists does) stay valid
  // while the definition lives.
  std::shared_ptr<const RTTRange> Range() const override { return range_; }
  std::wstring ParID() const override;
  std::wstring StatusText() const override;
  std::wstring DialogText() const override;
  std::wstring UserText() const override;
  std::wstring DisplayCode() const override;
  const GroupSubRec& SubGroup() const override;
  std::int32_t Mult() const override;
  // These come from the range built at construction, not from a fresh read of the record.
  boost::any MinValue() const override { return range_->MinValue(); }
  boost::any MaxValue() const override { return range_->MaxValue(); }
  boost::any DefaultValue() const override { return range_->DefaultValue(); }
  std::vector<std::wstring> RemTexts() const override;
  bool IsDSt() const override;
  bool IsAl() const override;
  bool IsRead() const override;
  bool IsSet() const override;
  bool IsSlave() const override;
  bool IsRO() const override;
  bool IsRTC() const override;
  bool IsMaNetAdd() const override;
  bool IsSlNetAdd() const override;
  bool IsBitMain() const override;
  bool IsBitSub() const override;
  bool IsPad() const override;

  // Equal to the definition's index in the parameter table and in ParamTables' list of
  // definitions.
  std::size_t Position() const { return pos_; }
  const ParRec& Record() const;

 private:
  // Index into the parameter table; every record query goes through it.
  std::size_t pos_;
  std::shared_ptr<const RTTRange> range_;
};

}  // namespace Velmara
