/*
 * Tests each value class on its own: how Struct2UVector turns an engineering value into its wire
 * code, how the RTP type wrappers decode bytes back to a value and its text, that every 16-bit
 * code survives a decode and re-encode, and the sizes, zero values and errors the wrappers give.
 * Value classes are written most significant byte first, while plain int goes least significant
 * first.
 */
#include "values/ValueClasses.hpp"

#include <gtest/gtest.h>

#include <boost/any.hpp>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "values/RTP.hpp"
#include "values/ValueBytes.hpp"

namespace VL = Velmara;

namespace {

// One row: a trace label, a function that builds the bytes, and the bytes expected.
struct EncodeCase {
  const char* label;
  // Rows use captureless lambdas, so each stores a plain function pointer that builds the bytes
  // only when the test runs.
  VL::VUC (*encode)();
  VL::VUC expected;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

const EncodeCase kEncodings[] = {
    {"Temper -60", [] { return VL::Struct2UVector(VL::Temper(-60.0)); }, {0xFF, 0xCE}},
    {"Temper -55.1", [] { return VL::Struct2UVector(VL::Temper(-55.1)); }, {0xFF, 0xFF}},
    {"Temper 21.46", [] { return VL::Struct2UVector(VL::Temper(21.46)); }, {0x02, 0xFD}},
    {"Temper -273.2", [] { return VL::Struct2UVector(VL::Temper(-273.2)); }, {0xF7, 0x7A}},
    {"Temper -55", [] { return VL::Struct2UVector(VL::Temper(-55.0)); }, {0x00, 0x00}},
    {"Temper 0", [] { return VL::Struct2UVector(VL::Temper(0.0)); }, {0x02, 0x26}},
    {"Temper 145", [] { return VL::Struct2UVector(VL::Temper(145.0)); }, {0x07, 0xD0}},
    // Halves go up even where (T + 55) * 10 in binary lands just below the half.
    {"Temper -157.05", [] { return VL::Struct2UVector(VL::Temper(-157.05)); }, {0xFC, 0x04}},
    {"Temper -256.85", [] { return VL::Struct2UVector(VL::Temper(-256.85)); }, {0xF8, 0x1E}},
    {"Temper below absolute zero",
     [] { return VL::Struct2UVector(VL::Temper(-300.0)); },
     {0xF7, 0x7A}},
    {"Temper too hot for the code",
     [] { return VL::Struct2UVector(VL::Temper(1e9)); },
     {0xF7, 0x79}},
    {"TemperDiff -0.1", [] { return VL::Struct2UVector(VL::TemperDiff(-0.1)); }, {0xFF, 0xFF}},
    {"TemperDiff 0.05", [] { return VL::Struct2UVector(VL::TemperDiff(0.05)); }, {0x00, 0x01}},
    {"TemperDiff -0.05", [] { return VL::Struct2UVector(VL::TemperDiff(-0.05)); }, {0x00, 0x00}},
    {"TemperDiff -0.15", [] { return VL::Struct2UVector(VL::TemperDiff(-0.15)); }, {0xFF, 0xFF}},
    {"TemperDiff 3276.7", [] { return VL::Struct2UVector(VL::TemperDiff(3276.7)); }, {0x7F, 0xFF}},
    {"TemperDiff clamped high",
     [] { return VL::Struct2UVector(VL::TemperDiff(4000.0)); },
     {0x7F, 0xFF}},
    {"TemperDiff clamped low",
     [] { return VL::Struct2UVector(VL::TemperDiff(-4000.0)); },
     {0x80, 0x00}},
    {"Humidity 55.55", [] { return VL::Struct2UVector(VL::Humidity(55.55)); }, {0x02, 0x2C}},
    {"Humidity 100", [] { return VL::Struct2UVector(VL::Humidity(100.0)); }, {0x03, 0xE8}},
    {"Humidity negative clamped",
     [] { return VL::Struct2UVector(VL::Humidity(-5.0)); },
     {0x00, 0x00}},
    {"Humidity NaN", [] { return VL::Struct2UVector(VL::Humidity(kNaN)); }, {0x00, 0x00}},
    {"HumidityDiff -3", [] { return VL::Struct2UVector(VL::HumidityDiff(-3.0)); }, {0xFF, 0xE2}},
    {"Pressure 30", [] { return VL::Struct2UVector(VL::Pressure(30.0)); }, {0x01, 0x2C}},
    {"Pressure 6553.5", [] { return VL::Struct2UVector(VL::Pressure(6553.5)); }, {0xFF, 0xFF}},
    {"PressureDiff -30", [] { return VL::Struct2UVector(VL::PressureDiff(-30.0)); }, {0xFE, 0xD4}},
    {"Ethylene 0.15", [] { return VL::Struct2UVector(VL::Ethylene(0.15)); }, {0x00, 0x02}},
    {"EthyleneDiff -100",
     [] { return VL::Struct2UVector(VL::EthyleneDiff(-100.0)); },
     {0xFC, 0x18}},
    {"UInt16Measure truncates",
     [] { return VL::Struct2UVector(VL::UInt16Measure(1.9)); },
     {0x00, 0x01}},
    {"UInt16Measure 65535.9",
     [] { return VL::Struct2UVector(VL::UInt16Measure(65535.9)); },
     {0xFF, 0xFF}},
    {"UInt16Measure negative clamped",
     [] { return VL::Struct2UVector(VL::UInt16Measure(-1.0)); },
     {0x00, 0x00}},
    {"CharOne 300 keeps low bits", [] { return VL::Struct2UVector(VL::CharOne(300)); }, {0x2C}},
    {"CharOne -1 keeps low bits", [] { return VL::Struct2UVector(VL::CharOne(-1)); }, {0xFF}},
    {"Delay3 90061", [] { return VL::Struct2UVector(VL::Delay3(90061)); }, {0x01, 0x5F, 0xCD}},
    {"Delay3 top", [] { return VL::Struct2UVector(VL::Delay3(16777215)); }, {0xFF, 0xFF, 0xFF}},
    {"Delay3 beyond 24 bits clamped",
     [] { return VL::Struct2UVector(VL::Delay3(16777216)); },
     {0xFF, 0xFF, 0xFF}},
    {"Delay3 negative clamped",
     [] { return VL::Struct2UVector(VL::Delay3(-1)); },
     {0x00, 0x00, 0x00}},
    {"Dy3 65536", [] { return VL::Struct2UVector(VL::Dy3(65536)); }, {0x01, 0x00, 0x00}},
    {"int least significant first",
     [] { return VL::Struct2UVector(0x01020304); },
     {0x04, 0x03, 0x02, 0x01}},
    {"int -2", [] { return VL::Struct2UVector(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
    {"bool true", [] { return VL::Struct2UVector(true); }, {0x01}},
};

struct DecodeCase {
  // Held by reference to the file's RTP constants, which live for the whole program.
  const VL::RTTypePure& type;
  VL::VUC bytes;
  double value;
  const wchar_t* text;
};

const VL::RTP<VL::Temper> kTemper;
const VL::RTP<VL::TemperDiff> kTemperDiff;
const VL::RTP<VL::Humidity> kHumidity;
const VL::RTP<VL::HumidityDiff> kHumidityDiff;
const VL::RTP<VL::Pressure> kPressure;
const VL::RTP<VL::PressureDiff> kPressureDiff;
const VL::RTP<VL::Ethylene> kEthylene;
const VL::RTP<VL::EthyleneDiff> kEthyleneDiff;
const VL::RTP<VL::UInt16Measure> kUInt16;
const VL::RTP<VL::CharOne> kCharOne;
const VL::RTP<VL::Delay3> kDelay3;
const VL::RTP<VL::Dy3> kDy3;
const VL::RTP<int> kInt;
const VL::RTP<bool> kBool;

// Decoding runs the other way: 0xF779 is 6280.3 and 0xFFFF is -55.1 for Temper but 6553.5 for
// Humidity; 0x03EA is 1002, so Pressure 100.2; text drops a zero fraction, as in -55 and -3.
const DecodeCase kDecodings[] = {
    {kTemper, {0x00, 0x00}, -55.0, L"-55"},
    {kTemper, {0x02, 0x26}, 0.0, L"0"},
    {kTemper, {0x07, 0xD0}, 145.0, L"145"},
    {kTemper, {0xFF, 0xFF}, -55.1, L"-55.1"},
    {kTemper, {0xF7, 0x7A}, -273.2, L"-273.2"},
    {kTemper, {0xF7, 0x79}, 6280.3, L"6280.3"},
    {kTemper, {0x02, 0xFD}, 21.5, L"21.5"},
    {kTemperDiff, {0xFF, 0xFF}, -0.1, L"-0.1"},
    {kTemperDiff, {0x80, 0x00}, -3276.8, L"-3276.8"},
    {kHumidity, {0x02, 0x2C}, 55.6, L"55.6"},
    {kHumidity, {0xFF, 0xFF}, 6553.5, L"6553.5"},
    {kHumidityDiff, {0xFF, 0xE2}, -3.0, L"-3"},
    {kPressure, {0x03, 0xEA}, 100.2, L"100.2"},
    {kPressureDiff, {0xFE, 0xD4}, -30.0, L"-30"},
    {kEthylene, {0x00, 0x02}, 0.2, L"0.2"},
    {kEthyleneDiff, {0x7F, 0xFF}, 3276.7, L"3276.7"},
    {kUInt16, {0xFF, 0xFF}, 65535.0, L"65535"},
    {kCharOne, {0x2C}, 44.0, L"44"},
    {kDelay3, {0x01, 0x5F, 0xCD}, 90061.0, L"90061"},
    {kDy3, {0xFF, 0xFF, 0xFF}, 16777215.0, L"16777215"},
    {kInt, {0xFE, 0xFF, 0xFF, 0xFF}, -2.0, L"-2"},
    {kBool, {0x01}, 1.0, L"1"},
    {kBool, {0x00}, 0.0, L"0"},
};

}  // namespace

TEST(ValueClasses, EncodeToTheListedBytes) {
  for (const EncodeCase& c : kEncodings) {
    SCOPED_TRACE(c.label);

    const VL::VUC bytes = c.encode();

    EXPECT_EQ(bytes, c.expected);
  }
}

TEST(ValueClasses, DecodeToTheEngineeringValueAndItsText) {
  for (const DecodeCase& c : kDecodings) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    boost::any value;

    c.type.FromBytes(c.bytes, value);
    std::wostringstream text;
    c.type.WriteText(text, value);

    EXPECT_EQ(c.type.ToDouble(value), c.value);
    EXPECT_EQ(text.str(), c.text);
    // Re-encoding the decoded value must give back the very bytes read.
    EXPECT_EQ(c.type.ToBytes(value), c.bytes);
  }
}

// Every 16-bit code decodes to a number that encodes back to the same code.
TEST(ValueClasses, EveryTwoByteCodeSurvivesDecodeAndEncode) {
  // u runs to 0xFFFF inclusive, so it is 32-bit to let the loop end; ASSERT stops at the first
  // failing code instead of reporting thousands.
  for (std::uint32_t u = 0; u <= 0xFFFF; ++u) {
    const auto t = VL::Temper::FromRaw(u);
    const auto d = VL::TemperDiff::FromRaw(u);
    const auto h = VL::Humidity::FromRaw(u);
    const auto m = VL::UInt16Measure::FromRaw(u);

    // Value() and then the double constructor must land on the same code, so the constructor's
    // rounding undoes the scaling for all 65536 codes.
    ASSERT_EQ(VL::Temper(t.Value()), t) << u;
    ASSERT_EQ(VL::TemperDiff(d.Value()), d) << u;
    ASSERT_EQ(VL::Humidity(h.Value()), h) << u;
    ASSERT_EQ(VL::UInt16Measure(m.Value()), m) << u;
  }
}

TEST(ValueClasses, NewValueHasAllBytesZero) {
  const VL::RTTypePure* types[] = {&kTemper,  &kTemperDiff, &kHumidity, &kDelay3,
                                   &kCharOne, &kInt,        &kBool};
  for (const VL::RTTypePure* type : types) {
    const boost::any value = type->NewValue();

    const VL::VUC bytes = type->ToBytes(value);

    // Compared against zeros of the length ToBytes gave, since lengths differ per type.
    EXPECT_EQ(bytes, VL::VUC(bytes.size(), 0));
  }
  // Code 0 means -55 degrees for Temper, so its zero value is not 0.
  EXPECT_EQ(kTemper.ToDouble(kTemper.NewValue()), -55.0);
}

TEST(ValueClasses, WireSizesMatchTheImageLayout) {
  EXPECT_EQ(kTemper.WireBytes(), 2u);
  EXPECT_EQ(kCharOne.WireBytes(), 1u);
  EXPECT_EQ(kDelay3.WireBytes(), 3u);
  EXPECT_EQ(kInt.WireBytes(), 4u);
  // A bool takes no whole byte; it is packed as one bit of the image.
  EXPECT_EQ(kBool.WireBytes(), 0u);
  EXPECT_EQ(kBool.WireBits(), 1u);
  EXPECT_EQ(kTemper.WireBits(), 0u);
}

TEST(ValueClasses, BytesOfTheWrongLengthAreARangeError) {
  const VL::VUC tooLong{0x00, 0x01, 0x02};
  const VL::VUC empty;
  boost::any value = VL::Temper(20.0);
  VL::Delay3 delay(5);

  // Only the exact byte count is accepted: three bytes for a Temper and none for a Delay3 both
  // throw.
  EXPECT_THROW(kTemper.FromBytes(tooLong, value), std::range_error);
  EXPECT_THROW(VL::UVector2Struct(empty, delay), std::range_error);

  try {
    // value still holds a Temper here; the failed bool decode must leave it untouched, and the
    // check after the catch confirms the Temper remains.
    kBool.FromBytes(empty, value);
    FAIL() << "no exception";
  } catch (const std::range_error& e) {
    EXPECT_STREQ(e.what(), "In UVector2Struct");
  }
  EXPECT_EQ(boost::any_cast<VL::Temper>(value), VL::Temper(20.0));
  EXPECT_EQ(delay, VL::Delay3(5));
}

TEST(ValueClasses, AValueOfAnotherClassIsABadCast) {
  const boost::any humidity = VL::Humidity(50.0);

  EXPECT_THROW(kTemper.ToDouble(humidity), boost::bad_any_cast);
  EXPECT_THROW(kPressure.ToBytes(humidity), boost::bad_any_cast);
}
