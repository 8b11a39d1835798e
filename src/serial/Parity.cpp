/*
 * Computes and checks the even parity bit that the line carries in bit 7 of each 7-bit character,
 * for single bytes and for whole strings.
 */
#include "serial/Parity.hpp"

#include <bit>

namespace Velmara::IntelHex {

std::uint8_t AddParity(std::uint8_t c) {
  const std::uint8_t low = c & 0x7F;
  return (std::popcount(low) % 2 != 0) ? static_cast<std::uint8_t>(low | 0x80) : low;
}

// A byte passes only if recomputing its parity reproduces it exactly. 0x41 has two ones and passes
// as 0x41; 0xC1 yields 0.
std::uint8_t StripParity(std::uint8_t c) { return AddParity(c) == c ? static_cast<std::uint8_t>(c & 0x7F) : 0; }

std::string AddParity(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(AddParity(static_cast<std::uint8_t>(c)));
  return out;
}

std::string StripParity(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) c = static_cast<char>(StripParity(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace Velmara::IntelHex
