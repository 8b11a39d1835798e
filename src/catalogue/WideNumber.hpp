#pragma once
// Number fields of the resource files, read with the lenient rules the files were written
// for: leading blanks and a sign are accepted, conversion stops at the first character that
// does not fit, no digits gives 0. Never throws; independent of the process locale.

#include <cstdint>
#include <string_view>

namespace Velmara {

// Out-of-range values are clamped to the 32-bit limits.
std::int32_t WtoI(std::wstring_view text);
// Out-of-range values give plus or minus infinity (or 0 for underflow), as strtod does.
double WtoF(std::wstring_view text);

}  // namespace Velmara
