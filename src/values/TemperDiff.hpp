#pragma once
// A temperature difference in tenths of a degree, signed.

#include "values/TenthsValue.hpp"

namespace Velmara {

class TemperDiff final : public TenthsValue<TemperDiff, true> {
 public:
  using TenthsValue::TenthsValue;
};

}  // namespace Velmara
