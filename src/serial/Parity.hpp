#pragma once
// The software parity of the instrument line: 7-bit characters, even parity in bit 7.

#include <cstdint>
#include <string>
#include <string_view>

namespace Velmara::IntelHex {

// The 7 low bits with bit 7 set when they hold an odd number of ones.
std::uint8_t AddParity(std::uint8_t c);
// The 7 low bits when the parity is right; 0 (a character that never matches) otherwise.
std::uint8_t StripParity(std::uint8_t c);

std::string AddParity(std::string_view text);
std::string StripParity(std::string_view bytes);

}  // namespace Velmara::IntelHex
