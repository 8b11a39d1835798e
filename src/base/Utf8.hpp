#pragma once
// Conversions between the program's wide texts and UTF-8 bytes.

#include <string>
#include <string_view>

namespace Velmara {

// Wide (UTF-32 on Linux) to UTF-8; an invalid code point becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);
// UTF-8 to wide; a malformed sequence becomes U+FFFD and decoding goes on.
std::wstring FromUtf8(std::string_view text);

// Unicode's White_Space property (U+0009..U+000D, U+0020, U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000), whatever the process locale.
bool IsUnicodeWhiteSpace(char32_t c);

}  // namespace Velmara
