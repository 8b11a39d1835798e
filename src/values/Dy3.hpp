#pragma once
// A 24-bit unsigned count other than a duration, 0..16777215.

#include "values/Count24Value.hpp"

namespace Velmara {

class Dy3 final : public Count24Value<Dy3> {
 public:
  using Count24Value::Count24Value;
};

}  // namespace Velmara
