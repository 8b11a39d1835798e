#pragma once
// An unscaled 16-bit unsigned measure, 0..65535.

#include "values/WireMath.hpp"
#include "values/WireValue.hpp"

namespace Velmara {

class UInt16Measure final : public WireValue<UInt16Measure, 2> {
 public:
  using TextInput = double;

  UInt16Measure() = default;
  // The integer part, clamped to 0..65535.
  explicit UInt16Measure(double v) { SetRaw(WireMath::UInt16FromDouble(v)); }
  unsigned Value() const { return Raw(); }
  explicit operator double() const { return Value(); }
};

}  // namespace Velmara
