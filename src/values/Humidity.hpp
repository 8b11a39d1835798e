#pragma once
// A relative humidity in tenths of a percent.

#include "values/TenthsValue.hpp"

namespace Velmara {

class Humidity final : public TenthsValue<Humidity, false> {
 public:
  using TenthsValue::TenthsValue;
};

}  // namespace Velmara
