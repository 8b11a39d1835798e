// The CSV's number texts must be exactly std::to_chars' shortest form.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "NumberText.hpp"
#include "values/WireMath.hpp"

namespace {

namespace WM = Velmara::WireMath;

// WriteShortest returns the end of what it wrote into a buffer of kNumberTextRoom characters.
std::string Ours(double v) {
  char buffer[Velmara::Tool::kNumberTextRoom];
  return std::string(buffer, Velmara::Tool::WriteShortest(buffer, v));
}

// Plain to_chars with no format gives the shortest text that reads back to the same double. That
// is the reference each value is compared against.
std::string Reference(double v) {
  char buffer[Velmara::Tool::kNumberTextRoom];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

TEST(NumberText, EqualsToCharsOnTheEdges) {
  const double cases[] = {0.0,     -0.0,    1,        -1,       0.1,      -0.1,     0.5,    55.5,
                          -273.2,  6280.3,  -3276.8,  10000,    100000,   -100000,  120000, 1e6,
                          1200000, 1234500, 16777215, 65535,    99999.9,  1e13 + 0.1, 1e14, 1e15,
                          1e300,   1.25,    0.05,     1.0 / 3,  -2147483648.0,
                          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min()};
  // Covers signed zero, powers of ten near the switch to exponent form, infinities, NaN and the
  // smallest denormal.
  for (const double v : cases) EXPECT_EQ(Ours(v), Reference(v)) << "value " << Reference(v);
}

// Every 16-bit code goes through each decoder and is also used as a plain integer, which makes 4 ×
// 65536 values. ASSERT stops at the first mismatch.
TEST(NumberText, EqualsToCharsForEveryDecodedSixteenBitCode) {
  for (unsigned u = 0; u <= 0xFFFF; ++u) {
    const auto code = static_cast<std::uint16_t>(u);
    for (const double v : {WM::TemperFromRaw(code), WM::SignedTenthsFromRaw(code),
                           WM::UnsignedTenthsFromRaw(code), static_cast<double>(code)})
      ASSERT_EQ(Ours(v), Reference(v)) << "code " << u;
  }
}

TEST(NumberText, EqualsToCharsForRandomWholeNumbersAndTenths) {
  // A fixed seed makes any failure repeat on the next run.
  std::mt19937_64 random(5);
  for (int i = 0; i < 200000; ++i) {
    // Shifting right by 0 to 63 bits spreads the magnitudes from 0 up to about 2^63. The sign
    // alternates with i, and each number is also tried divided by ten.
    const auto n = static_cast<long long>(random() >> (random() % 64)) * (i % 2 ? 1 : -1);
    for (const double v : {static_cast<double>(n), static_cast<double>(n) / 10.0})
      ASSERT_EQ(Ours(v), Reference(v)) << "n " << n;
  }
}

}  // namespace
