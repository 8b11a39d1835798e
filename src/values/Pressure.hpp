#pragma once
// A pressure in tenths of its unit.

#include "values/TenthsValue.hpp"

namespace Velmara {

class Pressure final : public TenthsValue<Pressure, false> {
 public:
  using TenthsValue::TenthsValue;
};

}  // namespace Velmara
