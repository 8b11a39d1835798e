// The simulator's journal tells exactly the readings images the PC received whole, so that
// a long run can be matched against the master logs; a late answer lets the line go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <numeric>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "SerialFixture.hpp"
#include "serial/Operations.hpp"

namespace SC = Velmara::SerComm;
namespace Sim = Velmara::Sim;
using Velmara::VUC;

namespace {

VUC Pattern(std::size_t n, std::uint8_t start) {
  VUC v(n);
  std::iota(v.begin(), v.end(), start);
  return v;
}

struct Told {
  int address;
  VUC image;
  bool uncertain;
};

class Journal : public Velmara::Test::SimulatedLine {
 protected:
  void SetUp() override {
    SimulatedLine::SetUp();
    engine_.SetJournal([this](int address, const VUC& image, bool uncertain) {
      std::lock_guard lock(mutex_);
      told_.push_back({address, image, uncertain});
    });
  }
  std::vector<Told> Tellings() const {
    std::lock_guard lock(mutex_);
    return told_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Told> told_;
};

struct JournalCase {
  Sim::FaultKind fault;
  bool received;  // by the PC, and then told once
};

class JournalOfFaults : public Journal, public ::testing::WithParamInterface<JournalCase> {};

TEST_P(JournalOfFaults, TellsAnImageExactlyWhenThePcReceivedItWhole) {
  // Two blocks: the fault spoils both.
  engine_.AddInstrument(9, Pattern(20, 1), {});
  engine_.SetFault(9, {GetParam().fault, 0});
  VUC decoded;

  const bool ok = SC::ReceiveReadings(9, 20, [&](const VUC& image) { decoded = image; }, log_.Sink(), port_);

  EXPECT_EQ(ok, GetParam().received);
  const auto told = Tellings();
  ASSERT_EQ(told.size(), GetParam().received ? 1u : 0u);
  if (!told.empty()) {
    EXPECT_EQ(told[0].address, 9);
    EXPECT_EQ(told[0].image, decoded);
    EXPECT_FALSE(told[0].uncertain);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, JournalOfFaults,
                         ::testing::Values(JournalCase{Sim::FaultKind::None, true},
                                           JournalCase{Sim::FaultKind::Noise, true},
                                           JournalCase{Sim::FaultKind::Parity, false},
                                           JournalCase{Sim::FaultKind::Truncated, false},
                                           JournalCase{Sim::FaultKind::Cut, false},
                                           JournalCase{Sim::FaultKind::WrongBlock, false},
                                           JournalCase{Sim::FaultKind::Oversized, false},
                                           JournalCase{Sim::FaultKind::Silent, false}));

TEST_F(Journal, ImagesAreToldAgainOnlyAfterANewFirstBlock) {
  engine_.AddInstrument(3, Pattern(5, 1), {});
  VUC image;

  ASSERT_TRUE(SC::ReadBlocks(3, 5, SC::kRequestReadings, image, log_.Sink(), port_));
  ASSERT_TRUE(SC::ReadBlocks(3, 5, SC::kRequestReadings, image, log_.Sink(), port_));

  // Each read asked for block 0 again: two images, each told once.
  EXPECT_EQ(Tellings().size(), 2u);
}

TEST_F(Journal, LateAnswerLetsTheLineServeOthersAndMarksTheImagesItCrosses) {
  engine_.AddInstrument(7, Pattern(5, 1), {});
  engine_.AddInstrument(8, Pattern(5, 100), {});
  engine_.SetFault(7, {Sim::FaultKind::Late, 1});
  VUC image;

  // The first attempt's answer is held back; the PC's second attempt is answered at once.
  const bool seven = SC::ReadBlocks(7, 5, SC::kRequestReadings, image, log_.Sink(), port_);
  const bool eight = SC::ReadBlocks(8, 5, SC::kRequestReadings, image, log_.Sink(), port_);
  const auto beforeLate = Trace();
  const bool lateWent = [&] {
    for (int i = 0; i < 100; ++i) {
      const auto trace = Trace();
      if (std::any_of(trace.begin(), trace.end(), [](const std::string& t) { return t.ends_with(" (late)"); }))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }();
  // Whatever the PC makes of the stray answer, the sim answers the request and tells the image.
  SC::ReadBlocks(8, 5, SC::kRequestReadings, image, log_.Sink(), port_);

  EXPECT_TRUE(seven);
  EXPECT_TRUE(eight);
  EXPECT_TRUE(std::none_of(beforeLate.begin(), beforeLate.end(),
                           [](const std::string& t) { return t.ends_with(" (late)"); }))
      << "the late answer went out before the other instrument was served";
  EXPECT_TRUE(lateWent);
  // 7 and 8 answered at once, then the late answer itself, then 8 again after it.
  const auto told = Tellings();
  ASSERT_EQ(told.size(), 4u);
  const std::vector<std::pair<int, bool>> expected = {{7, false}, {8, false}, {7, true}, {8, true}};
  for (std::size_t i = 0; i < told.size(); ++i) {
    EXPECT_EQ(told[i].address, expected[i].first) << i;
    EXPECT_EQ(told[i].uncertain, expected[i].second) << i;
  }
  EXPECT_EQ(told[2].image, Pattern(5, 1));
}

}  // namespace

namespace {

TEST_F(Journal, StaleAnswerLeftOnTheLineIsNotTakenForTheNextInstrumentsBlock) {
  engine_.AddInstrument(7, Pattern(5, 1), {});
  engine_.AddInstrument(8, Pattern(5, 100), {});
  engine_.SetFault(7, {Sim::FaultKind::Late, 1});
  VUC image;
  ASSERT_TRUE(SC::ReadBlocks(7, 5, SC::kRequestReadings, image, log_.Sink(), port_));
  // The first attempt's answer arrives now, after the PC has moved on: a record of the same
  // type, length and block index, waiting in the input.
  for (int i = 0; i < 100 && Trace().back().find(" (late)") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_NE(Trace().back().find(" (late)"), std::string::npos);

  const bool ok = SC::ReadBlocks(8, 5, SC::kRequestReadings, image, log_.Sink(), port_);

  EXPECT_TRUE(ok);
  EXPECT_EQ(image, Pattern(5, 100)) << "instrument 7's stale answer taken for instrument 8's";
}

}  // namespace
