#pragma once
// Conversions between the program's wide texts and the UTF-16 units a workbook stores.

#include <string>
#include <string_view>

namespace Velmara::YExcel {

// Wide (UTF-32) to UTF-16; characters beyond the basic plane become surrogate pairs and an
// invalid code point becomes U+FFFD, so every text can be written.
std::u16string ToUtf16(std::wstring_view text);
// UTF-16 to wide; an unpaired surrogate becomes U+FFFD.
std::wstring FromUtf16(std::u16string_view text);

}  // namespace Velmara::YExcel
