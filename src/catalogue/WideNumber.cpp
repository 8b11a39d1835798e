#include "catalogue/WideNumber.hpp"

#include <locale.h>

#include <cstdlib>
#include <limits>
#include <string>

namespace Velmara {
namespace {

// The "C" locale, so that a program-wide locale never changes the decimal point.
locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t{});
  return loc;
}

// Characters outside ASCII cannot be part of a number: they become a stop character.
std::string Narrow(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (const wchar_t c : text) {
    if (c == 0) break;
    out.push_back(c > 0 && c < 0x7F ? static_cast<char>(c) : '\x7F');
  }
  return out;
}

}  // namespace

std::int32_t WtoI(std::wstring_view text) {
  const std::string narrow = Narrow(text);
  const long long v = strtoll_l(narrow.c_str(), nullptr, 10, CLocale());
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

double WtoF(std::wstring_view text) {
  const std::string narrow = Narrow(text);
  return strtod_l(narrow.c_str(), nullptr, CLocale());
}

}  // namespace Velmara
