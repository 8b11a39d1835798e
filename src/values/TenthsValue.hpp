#pragma once
// Base of the 2-byte values counted in tenths (humidity, pressure, ethylene, differences).

#include "values/WireMath.hpp"
#include "values/WireValue.hpp"

namespace Velmara {

template <class Self, bool Signed>
class TenthsValue : public WireValue<Self, 2> {
 public:
  using TextInput = double;  // what ReadText reads before constructing

  TenthsValue() = default;
  // Rounded to the nearest tenth, halves up; clamped to what 16 bits can hold.
  explicit TenthsValue(double v) {
    this->SetRaw(Signed ? WireMath::SignedTenthsToRaw(v) : WireMath::UnsignedTenthsToRaw(v));
  }
  double Value() const {
    const auto u = static_cast<std::uint16_t>(this->Raw());
    return Signed ? WireMath::SignedTenthsFromRaw(u) : WireMath::UnsignedTenthsFromRaw(u);
  }
  explicit operator double() const { return Value(); }
};

}  // namespace Velmara
