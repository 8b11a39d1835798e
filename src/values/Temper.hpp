#pragma once
// A temperature: tenths of a degree above -55, wrapping below -55 down to -273.2.

#include "values/WireMath.hpp"
#include "values/WireValue.hpp"

namespace Velmara {

class Temper final : public WireValue<Temper, 2> {
 public:
  using TextInput = double;

  Temper() = default;  // bytes 00 00: -55.0
  // Rounded to the nearest tenth, halves up; clamped to -273.2 .. 6280.3.
  explicit Temper(double celsius) { SetRaw(WireMath::TemperToRaw(celsius)); }
  double Value() const { return WireMath::TemperFromRaw(static_cast<std::uint16_t>(Raw())); }
  explicit operator double() const { return Value(); }
};

}  // namespace Velmara
