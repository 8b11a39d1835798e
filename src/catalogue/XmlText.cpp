/*
 * Converts between the XML library's UTF-16 text and wide strings, joining surrogate pairs into
 * one wide character on the way in and splitting code points above U+FFFF into pairs on the way
 * out.
 */
#include "catalogue/XmlText.hpp"

namespace Velmara {

std::wstring FromXmlCh(const XMLCh* text) {
  std::wstring out;
  if (text == nullptr) return out;
  for (const XMLCh* p = text; *p != 0; ++p) {
    const char32_t c = *p;
    // A high surrogate followed by a low one is one code point, and ++p skips the low one: D83D
    // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      out.push_back(static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00)));
      ++p;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      out.push_back(L'\uFFFD');
    } else {
      out.push_back(static_cast<wchar_t>(c));
    }
  }
  return out;
}

std::u16string ToXmlCh(std::wstring_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const wchar_t w : text) {
    auto c = static_cast<char32_t>(w);
    // Values beyond Unicode and lone surrogates become U+FFFD. Going the other way, 0x1F600 splits
    // into D800 + 0x3D = D83D and DC00 + 0x200 = DE00.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

}  // namespace Velmara
