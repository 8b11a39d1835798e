/*
 * Encodes the wide characters that the archive writer puts into the 4096-character buffer,
 * appending the UTF-8 bytes to the target string whenever the buffer fills, on sync, and on
 * destruction.
 */
#include "document/Utf8StreamBuf.hpp"

namespace Velmara {

std::wstreambuf::int_type Utf8OutBuf::overflow(int_type c) {
  // The buffer is emptied before `c` is stored, so the fresh buffer always has room for it.
  Drain();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

void Utf8OutBuf::Drain() {
  // Each wide character yields at most 4 bytes, and a line feed yields 2, so kSize * 4 bytes
  // cannot overflow.
  char bytes[kSize * 4];
  char* o = bytes;
  for (const wchar_t* p = pbase(); p < pptr(); ++p) {
    auto c = static_cast<char32_t>(*p);
    if (c < 0x80) {
      if (c == U'\n') *o++ = '\r';
      *o++ = static_cast<char>(c);
      continue;
    }
    if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
    // For example, U+00E9 gives C3 A9, and U+20AC gives E2 82 AC.
    if (c < 0x800) {
      *o++ = static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
      *o++ = static_cast<char>(0xE0 | (c >> 12));
      *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
      *o++ = static_cast<char>(0xF0 | (c >> 18));
      *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    *o++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  out_.append(bytes, static_cast<std::size_t>(o - bytes));
  // The put area is reset to the whole buffer, so the characters just encoded are never encoded
  // twice.
  setp(buf_, buf_ + kSize);
}

}  // namespace Velmara
