#pragma once
// Raw-number arithmetic of the value types: quantisation to tenths and the 16/24-bit codes.
// The value classes and the fast image decoder both use these, so they cannot drift apart.

#include <cstdint>

namespace Velmara::WireMath {

// floor(v * 10 + 0.5) computed on the shortest decimal text of v, so that a value typed
// as 55.55 gives 556 although its binary form is slightly below. NaN gives 0; magnitudes
// beyond 1e12 saturate (every caller clamps to its own range afterwards).
long long TenthsHalfUp(double v);

// Truncation toward zero, NaN gives 0, saturated to the range of long long.
long long TruncToInteger(double v);

// Temper: u = (T + 55) * 10 as a 16-bit two's-complement number; -273.2 up to 6280.3.
inline constexpr long long kTemperMinTenths = -2182;  // -273.2 - (-55) in tenths
inline constexpr long long kTemperMaxTenths = 63353;  // the last code read as positive
// Inline: the history reader decodes millions of these.
inline double TemperFromRaw(std::uint16_t u) {
  // Tenths of a degree above -55; codes from 63354 up wrap to -273.2 .. -55.1.
  long long tenths = static_cast<long long>(u);
  if (tenths > kTemperMaxTenths) tenths -= 65536;
  return static_cast<double>(tenths - 550) / 10.0;
}
std::uint16_t TemperToRaw(double celsius);

// The four difference types: s / 10 with s signed 16-bit.
inline double SignedTenthsFromRaw(std::uint16_t u) {
  return static_cast<double>(static_cast<std::int16_t>(u)) / 10.0;
}
std::uint16_t SignedTenthsToRaw(double v);

// Humidity, pressure, ethylene: u / 10 with u unsigned 16-bit.
inline double UnsignedTenthsFromRaw(std::uint16_t u) { return static_cast<double>(u) / 10.0; }
std::uint16_t UnsignedTenthsToRaw(double v);

// UInt16Measure: the integer part, 0..65535.
std::uint16_t UInt16FromDouble(double v);

// Delay3 and Dy3: 0..16777215.
inline constexpr std::uint32_t kMax24 = 16777215;
std::uint32_t U24FromInteger(long long a);

// Big-endian readers over raw image bytes.
inline std::uint16_t Be16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline std::uint32_t Be24(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}
// The int type is the only one stored least significant byte first.
inline std::int32_t Le32(const std::uint8_t* p) {
  const std::uint32_t u = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                          (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
  return static_cast<std::int32_t>(u);
}

}  // namespace Velmara::WireMath
