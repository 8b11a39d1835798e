#pragma once
// The framework's text string as documents store it ("CStringAsWstring").

#include <string>

namespace Velmara {

struct CString {
  std::wstring s_;
  bool operator==(const CString&) const = default;
};

}  // namespace Velmara
