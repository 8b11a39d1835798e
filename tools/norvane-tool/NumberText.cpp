#include "NumberText.hpp"

#include <charconv>
#include <cmath>

namespace Velmara::Tool {

namespace {

// Below this the fixed form of a whole or tenths number is exact and, apart from whole
// numbers with many trailing zeros, the shortest.
constexpr double kQuickLimit = 1e14;

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// n's digits, ending just before end; returns where they begin.
char* DigitsBefore(char* end, unsigned long long n) {
  while (n >= 100) {
    const auto pair = static_cast<std::size_t>(n % 100) * 2;
    n /= 100;
    *--end = kPairs[pair + 1];
    *--end = kPairs[pair];
  }
  if (n >= 10) {
    const auto pair = static_cast<std::size_t>(n) * 2;
    *--end = kPairs[pair + 1];
    *--end = kPairs[pair];
  } else {
    *--end = static_cast<char>('0' + n);
  }
  return end;
}

char* Fallback(char* out, double v) {
  return std::to_chars(out, out + kNumberTextRoom, v).ptr;
}

}  // namespace

char* WriteShortest(char* out, double v) {
  // NaN and infinities fail the comparison; -0 must keep its sign.
  if (!(std::fabs(v) < kQuickLimit) || (v == 0 && std::signbit(v))) return Fallback(out, v);
  const bool negative = v < 0;
  unsigned long long whole;
  unsigned tenth = 0;
  if (const auto w = static_cast<long long>(v); static_cast<double>(w) == v) {
    // Whole numbers need no division.
    whole = negative ? 0ULL - static_cast<unsigned long long>(w) : static_cast<unsigned long long>(w);
  } else {
    // A rounding off by one only sends the value to the fallback.
    const auto k = static_cast<long long>(v * 10 + (negative ? -0.5 : 0.5));
    if (static_cast<double>(k) / 10.0 != v) return Fallback(out, v);
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(k) : static_cast<unsigned long long>(k);
    whole = magnitude / 10;
    tenth = static_cast<unsigned>(magnitude % 10);
  }
  int digits = 1;
  for (unsigned long long bound = 10; digits < 19 && whole >= bound; bound *= 10) ++digits;
  if (tenth == 0 && digits >= 6) {
    // to_chars takes the scientific form where it is strictly shorter: 100000 is "1e+05".
    int zeros = 0;
    for (unsigned long long n = whole; n % 10 == 0; n /= 10) ++zeros;
    const int significant = digits - zeros;
    if (significant + (significant > 1 ? 1 : 0) + 4 < digits) return Fallback(out, v);
  }
  // Written straight into place, from the last character back.
  if (negative) *out++ = '-';
  char* end = out + digits;
  DigitsBefore(end, whole);
  if (tenth != 0) {
    *end++ = '.';
    *end++ = static_cast<char>('0' + tenth);
  }
  return end;
}

}  // namespace Velmara::Tool
