#pragma once
// Zero-padded number texts for records and file names.

#include <string>

namespace Velmara {

// Upper-case hexadecimal, left-padded with "0" to at least width characters.
// A negative value logs "error int2hex" and gives a single blank, padded.
std::string int2hex(long long value, int width);
// Decimal, left-padded with "0" to at least width characters.
// A negative value logs "error int2dec" and gives a single "*", padded.
std::string int2dec(long long value, int width);

}  // namespace Velmara
