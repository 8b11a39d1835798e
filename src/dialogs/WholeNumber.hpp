#pragma once
// A dialog field read as one number: the whole text, blanks around it allowed, nothing else.

#include <optional>
#include <sstream>
#include <string>

namespace Velmara {

template <class N>
std::optional<N> ReadWholeNumber(const std::wstring& text) {
  std::wistringstream in(text);
  N value{};
  if (!(in >> value)) return std::nullopt;
  wchar_t extra = 0;
  if (in >> extra) return std::nullopt;
  return value;
}

}  // namespace Velmara
