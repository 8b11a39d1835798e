/*
 * Checks newRTTRange, which builds a range type from a catalogue type key and an optional minimum,
 * maximum and default: bounds left out come from a table per key, given ones are converted the way
 * a value of that type is, the key chooses the value class, and any other key throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "values/RTTRXML.hpp"
#include "values/RTType.hpp"

namespace VL = Velmara;

namespace {

struct RangeCase {
  const wchar_t* key;
  std::optional<double> min, max, dft;
  double expectMin, expectMax, expectDft;
};

// Stands for a bound or default the catalogue leaves out.
const std::optional<double> kAbsent;

// Only Tper defaults to its minimum when no default is given. In the converted rows Tper rounds to
// tenths (21.46 to 21.5), Bit caps 2 at 1, UChr truncates and keeps the low byte (300 - 256 = 44),
// Del3 and UInt16 truncate, and HmtyD rounds a half upwards, so -55.55 gives -55.5.
const RangeCase kRanges[] = {
    {L"Tper", kAbsent, kAbsent, kAbsent, -55.0, 145.0, -55.0},
    {L"TperD", kAbsent, kAbsent, kAbsent, -200.0, 200.0, 0.0},
    {L"Hmty", kAbsent, kAbsent, kAbsent, 0.0, 100.0, 0.0},
    {L"HmtyD", kAbsent, kAbsent, kAbsent, -100.0, 100.0, 0.0},
    {L"Prsr", kAbsent, kAbsent, kAbsent, 0.0, 30.0, 0.0},
    {L"PrsrD", kAbsent, kAbsent, kAbsent, -30.0, 30.0, 0.0},
    {L"Ethyl", kAbsent, kAbsent, kAbsent, 0.0, 100.0, 0.0},
    {L"EthylD", kAbsent, kAbsent, kAbsent, -100.0, 100.0, 0.0},
    {L"Bit", kAbsent, kAbsent, kAbsent, 0.0, 1.0, 0.0},
    {L"UChr", kAbsent, kAbsent, kAbsent, 0.0, 255.0, 0.0},
    {L"Del3", kAbsent, kAbsent, kAbsent, 0.0, 16777215.0, 0.0},
    {L"Dy3", kAbsent, kAbsent, kAbsent, 0.0, 16777215.0, 0.0},
    {L"UInt16", kAbsent, kAbsent, kAbsent, 0.0, 65535.0, 0.0},
    // Given decimals, converted the way of each type.
    {L"Tper", -30.04, 21.46, 4.05, -30.0, 21.5, 4.1},
    {L"Bit", 0.0, 0.0, 2.0, 0.0, 0.0, 1.0},
    {L"UChr", -0.9, 300.0, 7.9, 0.0, 44.0, 7.0},
    {L"Del3", 1.9, 90061.7, 3600.2, 1.0, 90061.0, 3600.0},
    {L"UInt16", kAbsent, 65535.9, 12.7, 0.0, 65535.0, 12.0},
    {L"HmtyD", -55.55, kAbsent, kAbsent, -55.5, 100.0, 0.0},
};

}  // namespace

TEST(NewRTTRange, BoundsAndDefaultFromTheCatalogueOrTheTypeTable) {
  for (const RangeCase& c : kRanges) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)));

    const auto range = VL::newRTTRange(c.key, c.min, c.max, c.dft);

    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->ToDouble(range->MinValue()), c.expectMin);
    EXPECT_EQ(range->ToDouble(range->MaxValue()), c.expectMax);
    EXPECT_EQ(range->ToDouble(range->DefaultValue()), c.expectDft);
  }
}

TEST(NewRTTRange, KeysMakeTheirValueClasses) {
  const auto temper = VL::newRTTRange(L"Tper", {}, {}, {});
  const auto bit = VL::newRTTRange(L"Bit", {}, {}, {});
  const auto delay = VL::newRTTRange(L"Del3", {}, {}, {});

  // A Tper range is an RTTRXML of Temper; the Bit and Del3 ranges show their class through
  // default, wire size and NewValue.
  EXPECT_NE(dynamic_cast<const VL::RTTRXML<VL::Temper>*>(temper.get()), nullptr);
  EXPECT_FALSE(boost::any_cast<bool>(bit->DefaultValue()));
  EXPECT_EQ(bit->WireBits(), 1u);
  EXPECT_NO_THROW(boost::any_cast<VL::Delay3>(delay->NewValue()));
  EXPECT_EQ(delay->WireBytes(), 3u);
}

TEST(NewRTTRange, UnknownKeyIsAnInvalidArgument) {
  // Keys match exactly: a lower-case letter, an empty key, an unlisted name or a trailing blank
  // all fail.
  for (const wchar_t* key : {L"tper", L"", L"Float", L"Tper "}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(key)));
    try {
      VL::newRTTRange(key, {}, {}, {});
      ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Wrong type in VL::newRTTRange(parPos pos)");
    }
  }
}
