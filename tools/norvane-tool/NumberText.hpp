#pragma once
// The shortest text that reads back as the same double, as std::to_chars writes it, with a
// quick path for the tenths and whole numbers that history values nearly always are.

#include <cstddef>

namespace Velmara::Tool {

// Room a number's text may need.
inline constexpr std::size_t kNumberTextRoom = 32;

// Writes v's text at out (kNumberTextRoom bytes available) and returns its end. The text
// is exactly what std::to_chars(out, out + kNumberTextRoom, v) writes.
char* WriteShortest(char* out, double v);

}  // namespace Velmara::Tool
