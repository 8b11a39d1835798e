/*
 * Masks the low byte of each character with a key that depends on the position, and maps stored
 * passwords to plain text by class version.
 */
#include "document/PassWrap.hpp"

namespace Velmara {

std::wstring Scramble(const std::wstring& text) {
  std::wstring out = text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto ch = static_cast<unsigned long>(out[i]);
    const unsigned key = (static_cast<unsigned>(i) * kScrambleMul + kScrambleAdd) & 0xFFu;
    const unsigned low = ch & 0xFFu;
    const unsigned mixed = low ^ key;
    // A low byte that is zero or equals the key is left alone, so no zero byte appears and the
    // mapping stays its own inverse.
    if (low == 0 || mixed == 0) continue;
    out[i] = static_cast<wchar_t>((ch & ~0xFFul) | mixed);
  }
  return out;
}

std::wstring PassFromStored(const std::wstring& stored, unsigned version) {
  if (version == 1) return stored;
  if (version == 2) return Scramble(stored);
  throw BadPassVersion();
}

std::wstring PassToStored(const std::wstring& pass, unsigned version) {
  // Since scrambling undoes itself, storing uses the same mapping as reading.
  return PassFromStored(pass, version);
}

}  // namespace Velmara
