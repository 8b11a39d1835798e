/*
 * Checks int2hex and int2dec: zero padding up to the given width, longer results kept whole, and
 * the marked text and error log line written for a negative value.
 */
#include "values/IntText.hpp"

#include <gtest/gtest.h>

#include "LogCapture.hpp"

namespace VL = Velmara;

TEST(IntText, PadsWithZerosAndNeverCuts) {
  const struct {
    std::string (*fn)(long long, int);
    long long value;
    int width;
    const char* text;
  } cases[] = {
      {VL::int2hex, 0x1801, 4, "1801"},   {VL::int2hex, 5, 2, "05"},
      {VL::int2hex, 0xABCDE, 4, "ABCDE"}, {VL::int2hex, 0, 0, "0"},
      {VL::int2dec, 7, 4, "0007"},        {VL::int2dec, 12345, 4, "12345"},
      {VL::int2dec, 0, 3, "000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.fn(c.value, c.width), c.text) << c.value << " width " << c.width;
  }
}

TEST(IntText, NegativeValueIsLoggedAndMarked) {
  // LogCapture collects what ErrorLog receives during the test, so both error lines can be
  // compared in order.
  VL::Test::LogCapture cap(VL::ErrorLog());

  const std::string dec = VL::int2dec(-1, 3);
  const std::string hex = VL::int2hex(-1, 2);

  EXPECT_EQ(dec, "00*");
  EXPECT_EQ(hex, "0 ");
  EXPECT_EQ(cap.Text(), "error int2dec\nerror int2hex\n");
}
