#pragma once
// An ethylene difference in tenths of its unit, signed.

#include "values/TenthsValue.hpp"

namespace Velmara {

class EthyleneDiff final : public TenthsValue<EthyleneDiff, true> {
 public:
  using TenthsValue::TenthsValue;
};

}  // namespace Velmara
