#pragma once
// A value's own bytes to and from a byte vector: the FromBytes and ToBytes of every type.

#include <stdexcept>

#include "values/RTType.hpp"
#include "values/ValueTraits.hpp"

namespace Velmara {

// Copies the bytes into the value; throws std::range_error("In UVector2Struct") unless
// there are exactly as many as the value's own size.
template <class T>
void UVector2Struct(const VUC& bytes, T& value) {
  if (bytes.size() != ValueTraits<T>::kOwnBytes) throw std::range_error("In UVector2Struct");
  ValueTraits<T>::Load(bytes.data(), value);
}

template <class T>
VUC Struct2UVector(const T& value) {
  VUC bytes(ValueTraits<T>::kOwnBytes);
  ValueTraits<T>::Store(value, bytes.data());
  return bytes;
}

}  // namespace Velmara
