#pragma once
// An ethylene concentration in tenths of its unit.

#include "values/TenthsValue.hpp"

namespace Velmara {

class Ethylene final : public TenthsValue<Ethylene, false> {
 public:
  using TenthsValue::TenthsValue;
};

}  // namespace Velmara
