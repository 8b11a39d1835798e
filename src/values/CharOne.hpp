#pragma once
// A one-byte unsigned setting, 0..255.

#include "values/WireValue.hpp"

namespace Velmara {

class CharOne final : public WireValue<CharOne, 1> {
 public:
  using TextInput = long long;

  CharOne() = default;
  // Keeps the low 8 bits, as the instrument does: 300 gives 44.
  explicit CharOne(long long v) { SetRaw(static_cast<std::uint32_t>(v & 0xFF)); }
  unsigned Value() const { return Raw(); }
  explicit operator double() const { return Value(); }
};

}  // namespace Velmara
