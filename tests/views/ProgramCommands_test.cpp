/*
 * Checks the program form's command logic without any window. It covers the ten buttons and when
 * each may act, moving between instruments by address, and how a document signal becomes a form
 * reaction with its catalogue message. It also covers reading an address out of a picked list
 * entry and which signals count as settings just received. Tests that compare translated texts or
 * build catalogue tokens load the shipped catalogue first.
 */
#include <gtest/gtest.h>

#include "ShippedCatalogue.hpp"
#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "network/MAP.hpp"
#include "views/ProgramCommands.hpp"

namespace Velmara {
namespace {

TEST(ProgramCommands, TenButtonsInRowOrderSendAndSaveOnlyWithValidSettings) {
  // Translate below reads the shipped catalogue, so the test stops here if it cannot be loaded.
  ASSERT_TRUE(Velmara::Test::UseShippedCatalogue());

  const auto invalid = ProgramFormButtons(false);
  const auto valid = ProgramFormButtons(true);

  ASSERT_EQ(invalid.size(), 10u);
  // Button ids run consecutively from 9000 in row order, so list index k is always id 9000 + k.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(static_cast<int>(invalid[k].id_), 9000 + k);
  EXPECT_EQ(invalid[0].text_, Translate(CTW_Refresh));
  EXPECT_EQ(invalid[5].text_, Translate(CTW_Load_Set));
  // Buttons 6 and 9 carry fixed symbols rather than catalogue texts.
  EXPECT_EQ(invalid[6].text_, L"|<");
  EXPECT_EQ(invalid[9].text_, L">|");
  // With invalid settings every button acts except Send and Save settings; with valid ones all ten
  // act.
  for (const auto& b : invalid)
    EXPECT_EQ(b.acts_, b.id_ != FormButton::SendSettings && b.id_ != FormButton::SaveSettings);
  for (const auto& b : valid) EXPECT_TRUE(b.acts_);
}

// One move: the instrument addresses on the network in ascending order, the address the form
// shows, the button pressed and the address expected, where 0 means nothing to open.
struct MoveCase {
  std::vector<int> network;
  int current;
  FormButton move;
  int target;
};

// Lets googletest describe a failing case by network size, start address and button.
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.network.size() << " instruments, from " << c.current << " by "
      << static_cast<int>(c.move);
}

class FormMoves : public ::testing::TestWithParam<MoveCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(Velmara::Test::UseShippedCatalogue()); }
};

TEST_P(FormMoves, WalkEveryInstrumentInAddressOrder) {
  const MoveCase c = GetParam();

  EXPECT_EQ(FormMoveTarget(c.network, c.current, c.move), c.target);
}

// Previous and Next stop at the ends. From an address no longer on the network they go to its
// nearest neighbour: 9 gives 7 for Previous and 12 for Next, and 1 gives 3 for Previous. An empty
// network, or a button that is not a move, gives 0.
INSTANTIATE_TEST_SUITE_P(
    ProgramCommands, FormMoves,
    ::testing::Values(MoveCase{{3, 7, 12}, 7, FormButton::First, 3},
                      MoveCase{{3, 7, 12}, 7, FormButton::Previous, 3},
                      MoveCase{{3, 7, 12}, 7, FormButton::Next, 12},
                      MoveCase{{3, 7, 12}, 7, FormButton::Last, 12},
                      MoveCase{{3, 7, 12}, 3, FormButton::Previous, 3},  // first stays
                      MoveCase{{3, 7, 12}, 12, FormButton::Next, 12},    // last stays
                      MoveCase{{5}, 5, FormButton::First, 5},            // one instrument
                      MoveCase{{5}, 5, FormButton::Previous, 5},
                      MoveCase{{5}, 5, FormButton::Next, 5},
                      MoveCase{{5}, 5, FormButton::Last, 5},
                      MoveCase{{3, 7, 12}, 9, FormButton::Previous, 7},  // from a removed one
                      MoveCase{{3, 7, 12}, 9, FormButton::Next, 12},
                      MoveCase{{3, 7, 12}, 1, FormButton::Previous, 3},
                      MoveCase{{}, 5, FormButton::Next, 0},              // nothing to open
                      MoveCase{{3, 7}, 7, FormButton::Refresh, 0}));

// The address a signal is for, the signal, and the reaction and catalogue message expected; a null
// message means none is posted.
struct SignalCase {
  int signalAddress;
  DocSignal signal;
  FormReaction reaction;
  const StaticDictInd* message;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << "signal " << static_cast<int>(c.signal) << " for " << c.signalAddress;
}

class FormSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(FormSignals, ReactOnlyForTheirInstrumentOrTheWholeDocument) {
  const SignalCase c = GetParam();

  // The form always shows address 7 here, so the cases for address 8 check that another
  // instrument's signals are ignored.
  const FormSignalReaction r = ProgramSignalReaction(c.signalAddress, 7, c.signal);

  EXPECT_EQ(r.reaction_, c.reaction);
  EXPECT_EQ(r.message_, c.message);
}

// Readings signals that succeed show readings, and settings signals that succeed show settings,
// while failures only post their message. Cases for address 0 are document-wide, such as language,
// login and font changes. Removed closes the form only for its own instrument.
INSTANTIATE_TEST_SUITE_P(
    ProgramCommands, FormSignals,
    ::testing::Values(SignalCase{7, DocSignal::RxOk, FormReaction::ShowReadings, &CTW_RX_OK},
                      SignalCase{7, DocSignal::RgOk, FormReaction::ShowReadings, &CTW_RG_OK},
                      SignalCase{7, DocSignal::RxKo, FormReaction::Message, &CTW_RX_KO},
                      SignalCase{7, DocSignal::RgKo, FormReaction::Message, &CTW_RG_KO},
                      SignalCase{0, DocSignal::RxSwitched, FormReaction::Message, &CTW_ID_EDIT_RX},
                      SignalCase{7, DocSignal::RyOk, FormReaction::ShowSettings, &CTW_RY_OK},
                      SignalCase{7, DocSignal::TyOk, FormReaction::ShowSettings, &CTW_TY_OK},
                      SignalCase{7, DocSignal::RhOk, FormReaction::ShowSettings, &CTW_RH_OK},
                      SignalCase{7, DocSignal::RyKo, FormReaction::Message, &CTW_RY_KO},
                      SignalCase{7, DocSignal::TyKo, FormReaction::Message, &CTW_TY_KO},
                      SignalCase{7, DocSignal::RhKo, FormReaction::Message, &CTW_RH_KO},
                      SignalCase{0, DocSignal::Language, FormReaction::RenewAndRebuild,
                                 &CTW_ID_EDIT_LANGUAGE},
                      SignalCase{7, DocSignal::Edited, FormReaction::Rebuild, &CTW_ID_EDIT_EDIT},
                      SignalCase{0, DocSignal::UserLogin, FormReaction::Rebuild, &CTW_ID_EDIT_LOGIN},
                      SignalCase{0, DocSignal::SupervisorLogin, FormReaction::Rebuild, nullptr},
                      SignalCase{0, DocSignal::FontProgram, FormReaction::Rebuild, nullptr},
                      SignalCase{0, DocSignal::RowsPerColumn, FormReaction::Rebuild, nullptr},
                      SignalCase{7, DocSignal::Removed, FormReaction::Close, nullptr},
                      SignalCase{0, DocSignal::Tick, FormReaction::None, nullptr},
                      SignalCase{0, DocSignal::FontStatus, FormReaction::None, nullptr},
                      SignalCase{8, DocSignal::RyOk, FormReaction::None, nullptr},  // another one's
                      SignalCase{8, DocSignal::Removed, FormReaction::None, nullptr}));

TEST(ProgramCommands, PickedEntryGivesTheAddress) {
  // The address is the leading decimal number of the picked text, zero padding allowed. An empty
  // pick, address 0 or text without a leading number all give 0.
  EXPECT_EQ(ProgramAddressFromPick(L"007 Cold room 1"), 7);
  EXPECT_EQ(ProgramAddressFromPick(L"120 - K633B1"), 120);
  EXPECT_EQ(ProgramAddressFromPick(L"12"), 12);
  EXPECT_EQ(ProgramAddressFromPick(L""), 0);      // cancelled
  EXPECT_EQ(ProgramAddressFromPick(L"000 x"), 0);  // address 0 opens nothing
  EXPECT_EQ(ProgramAddressFromPick(L"abc def"), 0);
}

TEST(ProgramCommands, OnlyReportedSettingsRenewTheAwareness) {
  EXPECT_TRUE(IsSettingsReception(DocSignal::RyOk));
  EXPECT_TRUE(IsSettingsReception(DocSignal::RhOk));
  // TyOk says settings were sent, not that the instrument's values were read back, so it does not
  // renew what the form knows.
  EXPECT_FALSE(IsSettingsReception(DocSignal::TyOk));  // what was sent is not yet held
  EXPECT_FALSE(IsSettingsReception(DocSignal::RyKo));
}

}  // namespace
}  // namespace Velmara
