#pragma once
// A pressure difference in tenths of its unit, signed.

#include "values/TenthsValue.hpp"

namespace Velmara {

class PressureDiff final : public TenthsValue<PressureDiff, true> {
 public:
  using TenthsValue::TenthsValue;
};

}  // namespace Velmara
