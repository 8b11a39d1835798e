#pragma once
// Conversions between the program's wide texts and UTF-8 bytes.

#include <string>
#include <string_view>

namespace Velmara {

// Wide (UTF-32 on Linux) to UTF-8; an invalid code point becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);
// UTF-8 to wide; a malformed sequence becomes U+FFFD and decoding goes on.
std::wstring FromUtf8(std::string_view text);

}  // namespace Velmara
