#pragma once
// Conversions between the XML library's UTF-16 texts and the program's wide texts.

#include <string>
#include <string_view>
#include <xercesc/util/XercesDefs.hpp>

namespace Velmara {

// A null pointer gives the empty text; unpaired surrogates become U+FFFD.
std::wstring FromXmlCh(const XMLCh* text);
std::u16string ToXmlCh(std::wstring_view text);

}  // namespace Velmara
