/*
 * Tests the simulated instrument built from a catalogue model code, an address and a random seed.
 * Build returns an empty result with an error message for an unknown code; otherwise Readings()
 * and Settings() give byte images sized from the catalogue lists. Advance(readings, settings, t)
 * rewrites the readings image in place for an absolute simulated time t in seconds, using the
 * values in the settings image. Readings drift toward set points, crossed thresholds raise an
 * alarm code, outputs switch, and the noise depends only on the seed. The fixture loads the
 * shipped catalogue before each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "ShippedCatalogue.hpp"
#include "base/Utf8.hpp"
#include "serial/sim/ModelInstrument.hpp"

namespace Sim = Velmara::Sim;
using Velmara::VUC;
using Velmara::Test::ValueIn;
using Velmara::Test::WithValue;

namespace {

class ModelInstrumentTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Velmara::Test::UseShippedCatalogue()); }

  // Wraps Build so that a failure is reported with its error text; the defaults give address 7 and
  // seed 1.
  static Sim::ModelInstrument Build(const std::wstring& code, int address = 7, std::uint32_t seed = 1) {
    std::string error;
    auto m = Sim::ModelInstrument::Build(code, address, seed, error);
    EXPECT_TRUE(m) << error;
    return *m;
  }
};

struct BuiltModel {
  std::wstring code;
  int address;
};

class ModelImages : public ModelInstrumentTest, public ::testing::WithParamInterface<BuiltModel> {};

TEST_P(ModelImages, HaveTheCatalogueSizesAndTheAddressInItsSlot) {
  const auto& [code, address] = GetParam();

  const Sim::ModelInstrument m = Build(code, address);

  const auto readings = Velmara::Test::ModelReadings(code);
  const auto settings = Velmara::Test::ModelSettings(code);
  EXPECT_EQ(m.Readings().size(), Velmara::ImageSize(readings));
  EXPECT_EQ(m.Settings().size(), Velmara::ImageSize(settings));
  // ValueIn decodes one named parameter from an image through its list, and ADDR must carry the
  // address passed to Build.
  EXPECT_EQ(ValueIn(settings, m.Settings(), L"ADDR"), address);
  EXPECT_EQ(ValueIn(settings, m.Settings(), L"AL_DELAY"), 1800);  // the others keep their defaults
}

INSTANTIATE_TEST_SUITE_P(Models, ModelImages,
                         ::testing::Values(BuiltModel{L"K631B5", 7}, BuiltModel{L"K633B1", 12},
                                           BuiltModel{L"K634B2", 1}, BuiltModel{L"K635B1", 254}));

TEST_F(ModelInstrumentTest, UnknownModelIsAnErrorNamingIt) {
  std::string error;

  const auto m = Sim::ModelInstrument::Build(L"K999Z9", 3, 1, error);

  EXPECT_FALSE(m);
  EXPECT_EQ(error, "no instrument model 'K999Z9' in the catalogue");
}

// A new set point becomes the drift target of the reading that plays its role.
struct Drift {
  std::wstring code;
  std::wstring setPoint;
  double target;
  std::wstring reading;
  double tolerance;  // noise included
};

class Drifting : public ModelInstrumentTest, public ::testing::WithParamInterface<Drift> {};

TEST_P(Drifting, ReadingMovesTowardTheSetPointOverSimulatedTime) {
  const Drift& c = GetParam();
  Sim::ModelInstrument m = Build(c.code);
  const auto& readings = m.ReadingList();
  // Only the set point differs from the defaults; the readings image is then advanced in place
  // over increasing times.
  const VUC settings = WithValue(m.SettingList(), m.Settings(), c.setPoint, c.target);
  VUC image = m.Readings();
  // The sample at t = 1000 gives the starting distance, and the times 1300, 1600, 2200 and 12000
  // add four more.
  m.Advance(image, settings, 1000.0);
  std::vector<double> distance{std::abs(ValueIn(readings, image, c.reading) - c.target)};

  for (double t : {1300.0, 1600.0, 2200.0, 12000.0}) {
    m.Advance(image, settings, t);
    distance.push_back(std::abs(ValueIn(readings, image, c.reading) - c.target));
  }

  // Strict decrease is required for the first three steps only. The sample at 12000 is held just
  // to the tolerance, because near the target the noise can move the reading either way.
  for (std::size_t i = 1; i + 1 < distance.size(); ++i)
    EXPECT_LT(distance[i], distance[i - 1]) << "step " << i;
  EXPECT_LE(distance.back(), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Roles, Drifting,
    ::testing::Values(Drift{L"K631B5", L"TEMP_SP", -1.0, L"ROOM_TEMP", 0.15},
                      Drift{L"K632B1", L"HMTY_SP", 70.0, L"ROOM_HMTY", 0.45},
                      Drift{L"K633B1", L"ETHYL_SP", 20.0, L"ETHYL", 0.65},
                      Drift{L"K635B1", L"Z1_AIR_SP", 12.0, L"Z1_AIR_TEMP", 0.15}));

// A threshold setting moved past the current value raises the model's alarm code; put
// back, the code clears.
struct Threshold {
  std::wstring code;
  std::wstring setting;
  double crossed;
  int alarmCode;  // the index of the alarm in the model's list
};

class Thresholds : public ModelInstrumentTest, public ::testing::WithParamInterface<Threshold> {};

TEST_P(Thresholds, RaiseTheAlarmCodeWhileCrossed) {
  const Threshold& c = GetParam();
  Sim::ModelInstrument m = Build(c.code);
  const auto& readings = m.ReadingList();
  const VUC normal = m.Settings();
  VUC image = m.Readings();
  // A first Advance at t = 0 with the defaults must show no alarm, so the later code comes from
  // the crossed setting alone.
  m.Advance(image, normal, 0.0);
  const double before = ValueIn(readings, image, L"ALARM_CODE");

  // Each case moves a threshold past the current value: a high alarm set to 0, or a low alarm set
  // to 30 or 95.
  m.Advance(image, WithValue(m.SettingList(), normal, c.setting, c.crossed), 10.0);
  const double raised = ValueIn(readings, image, L"ALARM_CODE");
  // Restoring the default settings at t = 20 must clear the code, so the alarm does not latch.
  m.Advance(image, normal, 20.0);
  const double cleared = ValueIn(readings, image, L"ALARM_CODE");

  EXPECT_EQ(before, 0);
  EXPECT_EQ(raised, c.alarmCode);
  EXPECT_EQ(cleared, 0);
}

INSTANTIATE_TEST_SUITE_P(Alarms, Thresholds,
                         ::testing::Values(Threshold{L"K631B5", L"TEMP_HI_AL", 0.0, 3},
                                           Threshold{L"K631B5", L"TEMP_LO_AL", 30.0, 4},
                                           Threshold{L"K632B1", L"TEMP_HI_AL", 0.0, 4},
                                           Threshold{L"K632B1", L"HMTY_LO_AL", 95.0, 7}));

TEST_F(ModelInstrumentTest, CompressorRunsOnlyWhileTheRoomIsAboveItsSetPoint) {
  Sim::ModelInstrument m = Build(L"K631B5");
  const auto& readings = m.ReadingList();
  const VUC settings = m.Settings();
  VUC image = m.Readings();
  // At t = 0 the room is above its set point, so the compressor output is on. After two simulated
  // hours the set point has been reached: the compressor is off while the fan stays on.
  m.Advance(image, settings, 0.0);
  const double warm = ValueIn(readings, image, L"OUT_COMP");

  m.Advance(image, settings, 7200.0);

  EXPECT_EQ(warm, 1);
  EXPECT_EQ(ValueIn(readings, image, L"OUT_COMP"), 0);
  EXPECT_EQ(ValueIn(readings, image, L"OUT_FAN"), 1);
}

TEST_F(ModelInstrumentTest, SameSeedGivesTheSameReadings) {
  Sim::ModelInstrument a = Build(L"K633B1", 5, 42), b = Build(L"K633B1", 5, 42), c = Build(L"K633B1", 5, 43);
  VUC ra = a.Readings(), rb = b.Readings(), rc = c.Readings();
  const VUC settings = a.Settings();

  // The same seed and times must give byte-equal images, and seed 43 must already differ within
  // these three steps.
  for (double t : {0.0, 30.0, 60.0}) {
    a.Advance(ra, settings, t);
    b.Advance(rb, settings, t);
    c.Advance(rc, settings, t);
  }

  EXPECT_EQ(ra, rb);
  EXPECT_NE(ra, rc);
}

TEST_F(ModelInstrumentTest, SettingsImageOfAnotherSizeKeepsTheKnownTargets) {
  Sim::ModelInstrument m = Build(L"K631B5");
  const auto& readings = m.ReadingList();
  const VUC settings = WithValue(m.SettingList(), m.Settings(), L"TEMP_SP", -8.0);
  VUC image = m.Readings();
  // Two Advances with a valid settings image hand the model the -8 set point.
  m.Advance(image, settings, 0.0);
  m.Advance(image, settings, 10.0);

  // A three-byte settings image does not match the list, yet the reading still settles on the
  // earlier target by 20000 s.
  m.Advance(image, VUC(3, 0xFF), 20000.0);

  EXPECT_NEAR(ValueIn(readings, image, L"ROOM_TEMP"), -8.0, 0.15);
}

TEST_F(ModelInstrumentTest, ReadingsImageOfAnotherSizeIsLeftAlone) {
  Sim::ModelInstrument m = Build(L"K631B5");
  VUC image{1, 2, 3};

  // An image not sized for the readings list is returned untouched.
  m.Advance(image, m.Settings(), 0.0);

  EXPECT_EQ(image, (VUC{1, 2, 3}));
}

}  // namespace
