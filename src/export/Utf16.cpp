/*
 * Converts between the platform's UTF-32 wide strings and UTF-16 one code point at a time.
 * Anything that cannot be encoded becomes U+FFFD instead of causing a failure.
 */
#include "export/Utf16.hpp"

namespace Velmara::YExcel {

// Both directions treat each wchar_t as one whole code point, which holds only for a 32-bit
// wchar_t.
static_assert(sizeof(wchar_t) == 4, "wide texts are UTF-32 on this platform");

namespace {
constexpr char16_t kReplacement = 0xFFFD;
}

std::u16string ToUtf16(std::wstring_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const wchar_t w : text) {
    const auto cp = static_cast<char32_t>(w);
    if (cp < 0x10000) {
      const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
      out.push_back(surrogate ? kReplacement : static_cast<char16_t>(cp));
    } else if (cp <= 0x10FFFF) {
      // For U+1F600, v = 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D and the low unit is
      // 0xDC00 + 0x200 = 0xDE00.
      const char32_t v = cp - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      out.push_back(kReplacement);
    }
  }
  return out;
}

std::wstring FromUtf16(std::u16string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    // A high surrogate counts only when a low one follows it, and the ++i below consumes both.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                          (static_cast<char32_t>(text[i + 1]) - 0xDC00);
      out.push_back(static_cast<wchar_t>(cp));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out.push_back(static_cast<wchar_t>(kReplacement));
    } else {
      out.push_back(static_cast<wchar_t>(u));
    }
  }
  return out;
}

}  // namespace Velmara::YExcel
