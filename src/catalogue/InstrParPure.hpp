#pragma once
// The definition of one instrument parameter, shared by every model that has it.

#include <boost/any.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "values/RTType.hpp"

namespace Velmara {

struct GroupSubRec;

// All operations are queries; texts are looked up at each call, so they follow the
// current language. The order of the operations is fixed.
class InstrParPure {
 public:
  virtual ~InstrParPure() = default;
  virtual std::shared_ptr<const RTTRange> Range() const = 0;
  virtual std::wstring ParID() const = 0;
  virtual std::wstring StatusText() const = 0;
  virtual std::wstring DialogText() const = 0;
  virtual std::wstring UserText() const = 0;
  virtual std::wstring DisplayCode() const = 0;
  virtual const GroupSubRec& SubGroup() const = 0;
  // 0 when the catalogue gives no multiplier.
  virtual std::int32_t Mult() const = 0;
  virtual boost::any MinValue() const = 0;
  virtual boost::any MaxValue() const = 0;
  virtual boost::any DefaultValue() const = 0;
  virtual std::vector<std::wstring> RemTexts() const = 0;
  virtual bool IsDSt() const = 0;
  virtual bool IsAl() const = 0;
  virtual bool IsRead() const = 0;
  virtual bool IsSet() const = 0;
  virtual bool IsSlave() const = 0;
  virtual bool IsRO() const = 0;
  virtual bool IsRTC() const = 0;
  virtual bool IsMaNetAdd() const = 0;
  virtual bool IsSlNetAdd() const = 0;
  virtual bool IsBitMain() const = 0;
  virtual bool IsBitSub() const = 0;
  virtual bool IsPad() const = 0;
};

// An ordered parameter list: a model's parameters, its readings or its settings.
using ParList = std::vector<std::shared_ptr<InstrParPure>>;

}  // namespace Velmara
