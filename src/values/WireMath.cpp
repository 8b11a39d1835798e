/*
 * Implements the quantisation and code conversions of the value types. TenthsHalfUp rounds through
 * the shortest decimal text of a double, so a typed decimal rounds as written. The ToRaw functions
 * clamp its result, or TruncToInteger's, to each code range and fold negatives into 16-bit two's
 * complement.
 */
#include "values/WireMath.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Velmara::WireMath {

namespace {
constexpr double kSaturate = 1e12;
constexpr long long kSaturatedTenths = 10'000'000'000'000LL;

long long Pow10(int k) {
  long long p = 1;
  while (k-- > 0) p *= 10;
  return p;
}

// floor(a / b) for b > 0.
long long FloorDiv(long long a, long long b) {
  long long q = a / b;
  if (a % b != 0 && a < 0) --q;
  return q;
}

long long ClampTo(long long x, long long lo, long long hi) { return std::clamp(x, lo, hi); }
}  // namespace

long long TenthsHalfUp(double v) {
  if (std::isnan(v)) return 0;
  // Saturating at ±10^13 tenths keeps digits * 10^e10 below overflow.
  if (v >= kSaturate) return kSaturatedTenths;
  if (v <= -kSaturate) return -kSaturatedTenths;
  if (v == 0) return 0;

  // Shortest round-trip text, e.g. "-5.555e+01": at most 17 significant digits.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  long long digits = 0;
  int count = 0;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (*p == '.') continue;
    digits = digits * 10 + (*p - '0');
    ++count;
  }
  int exponent = 0;
  // from_chars does not accept a leading '+', so the sign is skipped before the exponent is read.
  if (p < res.ptr) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exponent);
  if (negative) digits = -digits;

  // v * 10 = digits * 10^e10.
  const int e10 = exponent - (count - 1) + 1;
  if (e10 >= 0) return digits * Pow10(e10);  // |v| < 1e12 keeps this in range
  const int k = -e10;
  // Here |digits| < 10^count <= 10^(k-1), so v * 10 lies within ±0.1 and rounds to 0; returning
  // early also keeps Pow10 from overflowing.
  if (k > count) return 0;  // |v * 10| < 0.1
  const long long scale = Pow10(k);
  // floor((2d + s) / 2s) equals floor(d / s + 0.5). For 55.55, digits is 5555 and k is 1, giving
  // floor(11120 / 20) = 556; for -55.55 it gives floor(-11100 / 20) = -555.
  return FloorDiv(2 * digits + scale, 2 * scale);
}

long long TruncToInteger(double v) {
  if (std::isnan(v)) return 0;
  // 9.2e18 lies just below the largest long long, so the cast below stays defined.
  constexpr double kLimit = 9.2e18;
  if (v >= kLimit) return std::numeric_limits<long long>::max();
  if (v <= -kLimit) return std::numeric_limits<long long>::min();
  return static_cast<long long>(v);
}

std::uint16_t TemperToRaw(double celsius) {
  // q10(T + 55) is q10(T) + 550 exactly, and T alone keeps its shortest decimal.
  long long x = ClampTo(TenthsHalfUp(celsius) + 550, kTemperMinTenths, kTemperMaxTenths);
  // Negative codes wrap: -100 gives -1000 + 550 = -450, stored as 65086, which TemperFromRaw reads
  // back as -100.
  if (x < 0) x += 65536;
  return static_cast<std::uint16_t>(x);
}

std::uint16_t SignedTenthsToRaw(double v) {
  long long x = ClampTo(TenthsHalfUp(v), -32768, 32767);
  if (x < 0) x += 65536;
  return static_cast<std::uint16_t>(x);
}

std::uint16_t UnsignedTenthsToRaw(double v) {
  return static_cast<std::uint16_t>(ClampTo(TenthsHalfUp(v), 0, 65535));
}

std::uint16_t UInt16FromDouble(double v) {
  return static_cast<std::uint16_t>(ClampTo(TruncToInteger(v), 0, 65535));
}

std::uint32_t U24FromInteger(long long a) {
  return static_cast<std::uint32_t>(ClampTo(a, 0, kMax24));
}

}  // namespace Velmara::WireMath
