#pragma once
// Refers to one size value of the document for one serialize call ("ul", 32 bits unsigned).

#include <cstddef>

namespace Velmara {

struct WrapSize_t {
  explicit WrapSize_t(std::size_t& value) : value_(value) {}
  std::size_t& value_;
};

}  // namespace Velmara
