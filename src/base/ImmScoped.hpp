#pragma once
// Owning pointer for private implementation parts; misuse is an assertion failure.

#include <memory>

#include "base/Assert.hpp"

namespace Velmara {

template <class T>
class ImmScoped {
 public:
  ImmScoped() = default;
  explicit ImmScoped(T* p) : p_(p) {}
  ImmScoped(const ImmScoped&) = delete;
  ImmScoped& operator=(const ImmScoped&) = delete;

  T& operator*() const {
    VL_ASSERT(p_ != nullptr, "Derefering null pointer!");
    return *p_;
  }
  T* operator->() const {
    VL_ASSERT(p_ != nullptr, "Derefering null pointer!");
    return p_.get();
  }

  // Takes ownership; only an empty holder may be given an object.
  void reset(T* p) {
    VL_ASSERT(p_ == nullptr, "Self resetting not null pointer!");
    p_.reset(p);
  }
  // Destroys the held object, if any.
  void reset() { p_.reset(); }

  T* get() const { return p_.get(); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  std::unique_ptr<T> p_;
};

}  // namespace Velmara
