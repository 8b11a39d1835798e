#pragma once
// Base of the 3-byte unsigned counts (Delay3, Dy3).

#include "values/WireMath.hpp"
#include "values/WireValue.hpp"

namespace Velmara {

template <class Self>
class Count24Value : public WireValue<Self, 3> {
 public:
  using TextInput = long long;

  Count24Value() = default;
  // Clamped to 0..16777215: a larger count would spill out of the three bytes.
  explicit Count24Value(long long a) { this->SetRaw(WireMath::U24FromInteger(a)); }
  std::uint32_t Value() const { return this->Raw(); }
  explicit operator double() const { return Value(); }
};

}  // namespace Velmara
