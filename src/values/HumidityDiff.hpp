#pragma once
// A humidity difference in tenths of a percent, signed.

#include "values/TenthsValue.hpp"

namespace Velmara {

class HumidityDiff final : public TenthsValue<HumidityDiff, true> {
 public:
  using TenthsValue::TenthsValue;
};

}  // namespace Velmara
