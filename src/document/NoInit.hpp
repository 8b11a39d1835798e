#pragma once
// Stored option values that start at a default: a constant (NoInit) or a named program
// constant (NoInitS). Each type-and-default pair is its own class in the archive.

namespace Velmara {

template <class T, T d>
struct NoInit {
  T v_ = d;
  bool operator==(const NoInit&) const = default;
};

template <class T, const T* C>
struct NoInitS {
  T v_ = *C;
  bool operator==(const NoInitS&) const = default;
};

}  // namespace Velmara
