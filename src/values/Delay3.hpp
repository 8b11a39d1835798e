#pragma once
// A duration in seconds, 0..16777215, in three bytes.

#include "values/Count24Value.hpp"

namespace Velmara {

class Delay3 final : public Count24Value<Delay3> {
 public:
  using Count24Value::Count24Value;
};

}  // namespace Velmara
