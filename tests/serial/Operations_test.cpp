/*
 * Drives the serial operations against a simulated line. The fixture supplies engine_, which holds
 * simulated instruments with reading and setting images and injectable faults, along with port_, a
 * log_ sink that records typed lines and sent records, and Received() for what reached the
 * instruments. Reads request blocks of at most fifteen bytes with type 84 records addressed 0x18
 * plus the instrument number, and they accept answers whose first data byte is the block index.
 * Writes send type 81 blocks, each echoed back, and then a type 82 end record. These tests show
 * three attempts for a read and six for a failing write block, and the ListOperations tests add
 * typed values over catalogue parameter lists.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "LogCapture.hpp"
#include "SerialFixture.hpp"
#include "ShippedCatalogue.hpp"
#include "base/TimeStamp.hpp"
#include "base/Utf8.hpp"
#include "serial/Operations.hpp"
#include "serial/sim/ModelInstrument.hpp"
#include "values/ValueClasses.hpp"

namespace SC = Velmara::SerComm;
namespace Sim = Velmara::Sim;
using Velmara::VUC;
using Velmara::Test::SinkLines;
using K = SC::ActionType;

namespace {

// Returns n bytes counting up from start and wrapping past 0xFF, giving image contents that are
// easy to recognise.
VUC Pattern(std::size_t n, std::uint8_t start) {
  VUC v(n);
  std::iota(v.begin(), v.end(), start);
  return v;
}

using Operations = Velmara::Test::SimulatedLine;
// A character with wrong parity is received as a zero character.
std::wstring WithZero(const std::wstring& before, const std::wstring& after) { return before + L'\0' + after; }


TEST_F(Operations, SuccessfulReadingsReceptionLogsEveryStepExactly) {
  engine_.AddInstrument(7, {0xAB, 0xCD}, {});
  VUC decoded;

  // The request ':02180784000259' asks for block 0 of 2 bytes from 0x1807. The answer carries
  // block index 00 and then AB CD; its checksum is 03+18+07+84+00+AB+CD = 21E, and 100-1E = E2.
  const bool ok = SC::ReceiveReadings(7, 2, [&](const VUC& image) { decoded = image; }, log_.Sink(), port_);

  EXPECT_TRUE(ok);
  EXPECT_EQ(decoded, (VUC{0xAB, 0xCD}));
  EXPECT_EQ(log_.Lines(),
            (std::vector<SinkLines::Line>{
                {K::Step, L"\n<TS> Going to receive readings for instrument nr. 7 ...\n"},
                {K::Step, L" Obtained a valid communication handle during channell opening ... "},
                {K::Step, L"communication status get ok ... "},
                {K::Step, L"communication status set nr. 1 ok ... "},
                {K::Step, L"communication status set nr. 2 ok. Communication opening completed succesfully.\n"},
                {K::Step, L" :02180784000259 to be sent by PC ... "},
                {K::Step, L"communication status get ok ... "},
                {K::Step, L"sent, now waiting for \":\" ... "},
                {K::Step, L":"},
                {K::Reception, L"received ok ... "},
                {K::Step, L":0318078400ABCDE2 ack ok!\n"},
                {K::Step, L" Handle closure: going to cancel IO ... "},
                {K::Step, L"cancel IO ok "},
                {K::Step, L"going to close handle ... "},
                {K::Step, L"handle closure ok.\n"},
                {K::Outcome, L"<TS> Reading reception for instrument nr. 7 completed ok\n"},
            }));
}

TEST_F(Operations, PortThatCannotBeOpenedFailsWithItsLinesAndLeavesTheImage) {
  port_.SetPortName("/nonexistent/ttyS42");
  Velmara::Test::LogCapture out(Velmara::ActivityLog());
  VUC image{1, 2, 3};

  // The open failure gives three Failure lines, the last being a closure attempt on the invalid
  // handle, and the activity log also ends with the open failure text.
  const bool ok = SC::ReadBlocks(7, 30, SC::kRequestReadings, image, log_.Sink(), port_);

  EXPECT_FALSE(ok);
  EXPECT_EQ(image, (VUC{1, 2, 3}));
  EXPECT_EQ(log_.Lines(),
            (std::vector<SinkLines::Line>{
                {K::Failure,
                 L" Impossible to get a valid communication handle during channell opening! Trasmission aborted!\n"},
                {K::Failure, L"<TS> Impossible to open serial port.\n"},
                {K::Failure, L" Handle closure run with an invalid handle: no action performed.\n"},
            }));
  EXPECT_TRUE(out.Text().ends_with(" Impossible to open serial port.\n"));
}

TEST_F(Operations, RevokedPortFailsEveryOperationQuietlyWithoutTouchingTheLine) {
  engine_.AddInstrument(7, {0xAB, 0xCD}, {});
  Velmara::Test::LogCapture out(Velmara::ActivityLog());
  VUC image{1, 2, 3};
  // After Revoke, each operation returns false without logging or sending anything, as the empty
  // log, activity text and Received() confirm.
  port_.Revoke();

  const bool read = SC::ReadBlocks(7, 2, SC::kRequestReadings, image, log_.Sink(), port_);
  const bool written = SC::WriteBlocks(7, {1, 2}, log_.Sink(), port_);
  const bool asked = SC::AskPressureBroadcast(7, log_.Sink(), port_);

  EXPECT_FALSE(read);
  EXPECT_FALSE(written);
  EXPECT_FALSE(asked);
  EXPECT_EQ(image, (VUC{1, 2, 3}));
  EXPECT_TRUE(log_.Lines().empty());
  EXPECT_EQ(out.Text(), "");
  EXPECT_TRUE(Received().empty());
}

TEST_F(Operations, ThirtyOneBytesTravelAsBlocksOfFifteenFifteenAndOne) {
  const VUC readings = Pattern(31, 0x40);
  engine_.AddInstrument(12, readings, {});
  VUC image;

  // 31 bytes need blocks 0 and 1 of 0x0F bytes each and block 2 for the one byte left.
  const bool ok = SC::ReadBlocks(12, 31, SC::kRequestReadings, image, log_.Sink(), port_);

  EXPECT_TRUE(ok);
  EXPECT_EQ(image, readings);
  // Block index and count are the two data bytes of each request.
  EXPECT_EQ(log_.Sent(), (std::vector<std::wstring>{L":02180C84000F47", L":02180C84010F46", L":02180C84020153"}));
}

TEST_F(Operations, SettingsAreReadWithTheirOwnRequestType) {
  engine_.AddInstrument(3, Pattern(4, 0), Pattern(16, 0x90));
  VUC decoded;

  // All 16 setting bytes are decoded. The completion line is logged as a Step, and no Outcome line
  // appears.
  const bool ok = SC::ReceiveSettings(3, 16, [&](const VUC& image) { decoded = image; }, log_.Sink(), port_);

  EXPECT_TRUE(ok);
  EXPECT_EQ(decoded, Pattern(16, 0x90));
  EXPECT_EQ(log_.Texts(K::Outcome), std::vector<std::wstring>{});
  EXPECT_EQ(log_.Texts(K::Step).back(), L"<TS> Setting reception for instrument nr. 3 completed ok\n");
}

// Whatever comes back from a misbehaving instrument, the read fails, nothing is decoded,
// and the image the caller holds stays as it was.
struct BadAnswer {
  Sim::FaultKind fault;
  std::wstring lineThatTells;
};


class ReadingBadAnswers : public Velmara::Test::SimulatedLine,
                          public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(ReadingBadAnswers, EndInAFailedOperationThatDecodesNothing) {
  engine_.AddInstrument(9, Pattern(20, 1), {});
  engine_.SetFault(9, {GetParam().fault, 0});
  bool decoded = false;

  // Each fault must end in failure before the decode callback runs, and the bad answer or the '
  // not received' line must appear verbatim in the log.
  const bool ok = SC::ReceiveReadings(9, 20, [&](const VUC&) { decoded = true; }, log_.Sink(), port_);

  EXPECT_FALSE(ok);
  EXPECT_FALSE(decoded);
  EXPECT_EQ(log_.Texts(K::Outcome).back(), L"<TS> Reading reception for instrument nr. 9 failed ko\n");
  bool told = false;
  for (const auto& l : log_.Lines()) told = told || l.text == GetParam().lineThatTells;
  EXPECT_TRUE(told) << "missing line: " << Velmara::ToUtf8(GetParam().lineThatTells);
}

// With 20 bytes, the first answer has length 0x10: the block index followed by fifteen bytes.
// WrongBlock answers with index 01, Truncated loses the last checksum digit, Parity turns one
// character into NUL, and LowerCase sends lower-case hex.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReadingBadAnswers,
    ::testing::Values(BadAnswer{Sim::FaultKind::WrongBlock, L":10180984010102030405060708090A0B0C0D0E0FD2 ack ok!\n"},
                      BadAnswer{Sim::FaultKind::Truncated, L":10180984000102030405060708090A0B0C0D0E0FD ack ok!\n"},
                      BadAnswer{Sim::FaultKind::Parity, WithZero(L":10180984000102030405", L"60708090A0B0C0D0E0FD3 ack ok!\n")},
                      BadAnswer{Sim::FaultKind::LowerCase, L":10180984000102030405060708090a0b0c0d0e0fd3 ack ok!\n"},
                      // 17 data bytes announced: the read stops at the 42 characters of the largest record
                      BadAnswer{Sim::FaultKind::Oversized,
                                L":11180984000102030405060708090A0B0C0D0E0F00 ack ok!\n"},
                      BadAnswer{Sim::FaultKind::Silent, L" not received\n"}));

TEST_F(Operations, NoiseBeforeTheStartCharacterIsSkipped) {
  engine_.AddInstrument(9, Pattern(5, 1), {});
  engine_.SetFault(9, {Sim::FaultKind::Noise, 0});
  VUC image;

  // The read skips the noise ahead of ':' and still returns all five bytes.
  const bool ok = SC::ReadBlocks(9, 5, SC::kRequestReadings, image, log_.Sink(), port_);

  EXPECT_TRUE(ok);
  EXPECT_EQ(image, Pattern(5, 1));
}

TEST_F(Operations, MissingStartCharacterCostsAnAttemptEachTime) {
  engine_.SetStuck(true);
  engine_.AddInstrument(4, Pattern(5, 1), {});
  VUC image;

  // A stuck line never yields ':', so each of the three attempts sends one request and logs ' not
  // received'.
  const bool ok = SC::ReadBlocks(4, 5, SC::kRequestReadings, image, log_.Sink(), port_);

  EXPECT_FALSE(ok);
  EXPECT_EQ(log_.Texts(K::Reception), (std::vector<std::wstring>(3, L" not received\n")));
  EXPECT_EQ(log_.Sent().size(), 3u);
}

TEST_F(Operations, WrongAcknowledgementIsRetriedAndReported) {
  engine_.AddInstrument(2, {}, VUC(4, 0));
  engine_.SetFault(2, {Sim::FaultKind::Parity, 1});
  Velmara::Test::LogCapture errors(Velmara::ErrorLog());

  // The write record's length 05 counts block index 00 plus the four bytes. The first echo comes
  // back with a NUL where a character had wrong parity, so block 0 is logged as failed, copied to
  // the error log and sent again. The second echo matches, and the end record ':0018028264'
  // follows.
  const bool ok = SC::WriteBlocks(2, {1, 2, 3, 4}, log_.Sink(), port_);

  const std::wstring failure = WithZero(L" :05180281000102030456 wanted by PC :051802810",
                                        L"0102030456 received by micro. Operation failed: retry nr. 1\n");
  EXPECT_TRUE(ok);
  EXPECT_EQ(engine_.Settings(2), (VUC{1, 2, 3, 4}));
  EXPECT_EQ(log_.Texts(K::Failure), std::vector<std::wstring>{failure});
  EXPECT_EQ(errors.Text(), Velmara::ToUtf8(failure));
  EXPECT_EQ(log_.Sent(), (std::vector<std::wstring>{L":05180281000102030456", L":05180281000102030456",
                                                     L":0018028264"}));
}

TEST_F(Operations, FifteenByteWriteSendsOneFullBlockThenTheEndRecord) {
  engine_.AddInstrument(1, {}, VUC(15, 0));

  // Fifteen bytes fill one block, so the write record has length 0x10 with block index 00 ahead of
  // 21..2F, and the type 82 end record follows.
  const bool ok = SC::SendSettings(1, Pattern(15, 0x21), log_.Sink(), port_);

  EXPECT_TRUE(ok);
  EXPECT_EQ(engine_.Settings(1), Pattern(15, 0x21));
  EXPECT_EQ(Received(), (std::vector<std::string>{":1018018100" "2122232425262728292A2B2C2D2E2F" "FE", ":0018018265"}));
  EXPECT_EQ(log_.Texts(K::Step).back(), L"<TS> Setting sending for instrument nr. 1 completed ok\n");
}

TEST_F(Operations, EmptyWriteSendsOnlyTheEndRecord) {
  engine_.AddInstrument(1, {}, {});

  // With no data no block is sent, but the end record alone still goes out.
  const bool ok = SC::WriteBlocks(1, {}, log_.Sink(), port_);

  EXPECT_TRUE(ok);
  EXPECT_EQ(Received(), (std::vector<std::string>{":0018018265"}));
}

TEST_F(Operations, WriteFailingMidwayNeverSendsTheEndRecordNorChangesSettings) {
  engine_.AddInstrument(1, {}, VUC(20, 0));
  engine_.SetFault(1, {Sim::FaultKind::WrongBlock, 0});

  // Since block 0 never succeeds, no record with instrument 1's type 82 prefix reaches the line,
  // and the engine keeps its zero settings.
  const bool ok = SC::WriteBlocks(1, Pattern(20, 1), log_.Sink(), port_);

  EXPECT_FALSE(ok);
  EXPECT_EQ(log_.Texts(K::Failure).size(), 6u);  // six attempts at the first block
  for (const auto& rx : Received()) EXPECT_FALSE(rx.starts_with(":00180182")) << rx;
  EXPECT_EQ(engine_.Settings(1), VUC(20, 0));
}

TEST_F(Operations, PressureRequestWithoutEchoStillCompletesAndAdvancesOnlyDueSlots) {
  // Each slot holds an enabled flag, a period in seconds and an instrument number. due holds each
  // slot's next request time, and 0 lies in the past, so that slot is due.
  const SC::PressureSlots slots{{{true, 60, 5}, {false, 60, 6}, {true, 60, 8}}};
  const std::time_t later = Velmara::NowSeconds() + 3600;
  SC::PressureDueTimes due{0, 0, later};

  const std::time_t before = Velmara::NowSeconds();

  // Only slot 0 is both enabled and due. It sends one type 8B record to 0x1805 and moves its due
  // time to the current time plus 60, even though no echo arrives. The disabled slot keeps 0 and
  // the future slot keeps its time.
  SC::RequestPressureBroadcasts(slots, due, log_.Sink(), port_, std::chrono::milliseconds(0));

  EXPECT_GE(due[0], before + 60);
  EXPECT_LE(due[0], Velmara::NowSeconds() + 60);
  EXPECT_EQ(due[1], 0);
  EXPECT_EQ(due[2], later);
  EXPECT_EQ(log_.Texts(K::Outcome),
            (std::vector<std::wstring>{L"\n<TS> Going to ask broadcasting pressure from instrument nr. 5 ...\n",
                                       L"<TS> Request for pressure broadcast from instrument nr. 5 completed.\n"}));
  EXPECT_EQ(log_.Sent(), std::vector<std::wstring>{L":0018058B58"});
}

// Readings and settings as typed values, over a model's parameter lists.
class ListOperations : public Velmara::Test::SimulatedLine {
 protected:
  // The base setup runs first so the line exists, then the shipped catalogue that supplies the
  // parameter lists is loaded.
  void SetUp() override {
    SimulatedLine::SetUp();
    ASSERT_TRUE(Velmara::Test::UseShippedCatalogue());
  }
};

TEST_F(ListOperations, ReadingsImageIsDecodedIntoTypedValues) {
  // ROOM_TEMP 3.5, EVAP_TEMP -4.2 (tenths above -55), ALARM_CODE 3, PAD_R1, then the bits
  // OUT_COMP 1, OUT_FAN 0, OUT_DEFR 1, IN_DOOR 0.
  engine_.AddInstrument(7, {0x02, 0x49, 0x01, 0xFC, 0x03, 0x00, 0x05}, {});
  const Velmara::ParList list = Velmara::Test::ModelReadings(L"K631B5");
  Velmara::InstrPars values;

  // Temperatures take two bytes, high byte first: 0x0249 = 585 gives 58.5 - 55 = 3.5, and 0x01FC =
  // 508 gives -4.2. The bit byte 0x05 sets OUT_COMP and OUT_DEFR. Values follow list order, which
  // puts the four bits at positions 2 to 5 and ALARM_CODE at 6.
  const bool ok = SC::ReceiveReadings(7, list, values, log_.Sink(), port_);

  ASSERT_TRUE(ok);
  ASSERT_EQ(values.size(), list.size());
  EXPECT_DOUBLE_EQ(boost::any_cast<Velmara::Temper>(values[0]).Value(), 3.5);
  EXPECT_DOUBLE_EQ(boost::any_cast<Velmara::Temper>(values[1]).Value(), -4.2);
  EXPECT_EQ(boost::any_cast<bool>(values[2]), true);
  EXPECT_EQ(boost::any_cast<bool>(values[3]), false);
  EXPECT_EQ(boost::any_cast<bool>(values[4]), true);
  EXPECT_EQ(boost::any_cast<bool>(values[5]), false);
  EXPECT_EQ(boost::any_cast<Velmara::CharOne>(values[6]).Value(), 3u);
  EXPECT_EQ(log_.Texts(K::Outcome).back(), L"<TS> Reading reception for instrument nr. 7 completed ok\n");
}

TEST_F(ListOperations, FailedSettingsReceptionLeavesTheValues) {
  const Velmara::ParList list = Velmara::Test::ModelSettings(L"K631B5");
  engine_.AddInstrument(7, {}, VUC(Velmara::ImageSize(list), 0));
  engine_.SetFault(7, {Sim::FaultKind::WrongBlock, 0});
  Velmara::InstrPars values{boost::any(1)};

  // The wrong-block fault makes reception fail, and values keeps its single element instead of
  // being resized or cleared.
  const bool ok = SC::ReceiveSettings(7, list, values, log_.Sink(), port_);

  EXPECT_FALSE(ok);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(boost::any_cast<int>(values[0]), 1);
}

TEST_F(ListOperations, SentSettingsAreAppliedByTheEndRecord) {
  const Velmara::ParList list = Velmara::Test::ModelSettings(L"K631B5");
  const VUC before(Velmara::ImageSize(list), 0);
  engine_.AddInstrument(7, {}, before);
  Velmara::InstrPars values;
  // Every setting starts at its range default, and then TEMP_SP alone is set to -1.5.
  for (const auto& p : list) values.push_back(p->Range()->DefaultValue());
  values[Velmara::Test::IndexOf(list, L"TEMP_SP")] = Velmara::Temper(-1.5);

  const bool ok = SC::SendSettings(7, list, values, log_.Sink(), port_);

  ASSERT_TRUE(ok);
  // ToVUC encodes the same list and values, so the instrument's image must match byte for byte.
  // The end record checks as 00+18+07+82 = A1, and 100-A1 = 5F.
  EXPECT_EQ(engine_.Settings(7), Velmara::ToVUC(list, values));
  EXPECT_DOUBLE_EQ(Velmara::Test::ValueIn(list, engine_.Settings(7), L"TEMP_SP"), -1.5);
  // 15 bytes: one full block, then the end record that makes the instrument take them.
  const auto rx = Received();
  ASSERT_EQ(rx.size(), 2u);
  EXPECT_TRUE(rx[0].starts_with(":1018078100")) << rx[0];
  EXPECT_EQ(rx[1], ":001807825F");
}

TEST_F(ListOperations, ValuesThatDoNotFitTheListAreRefusedBeforeAnythingIsSent) {
  const Velmara::ParList list = Velmara::Test::ModelSettings(L"K631B5");
  engine_.AddInstrument(7, {}, VUC(Velmara::ImageSize(list), 0));
  const Velmara::InstrPars tooFew{Velmara::Temper(2.0)};

  // A single value for the whole list makes the mismatch throw logic_error, so no record is sent
  // and the settings stay unchanged.
  EXPECT_THROW(SC::SendSettings(7, list, tooFew, log_.Sink(), port_), std::logic_error);

  EXPECT_EQ(Received(), std::vector<std::string>{});
  EXPECT_EQ(engine_.Settings(7), VUC(Velmara::ImageSize(list), 0));
}

TEST_F(ListOperations, ModelInstrumentFollowsASetPointWrittenOverTheLine) {
  std::string error;
  auto model = Sim::ModelInstrument::Build(L"K631B5", 7, 1, error);
  ASSERT_TRUE(model) << error;
  engine_.AddInstrument(7, model->Readings(), model->Settings());
  // The readings model gets its own copy of the built instrument, marked mutable so that Advance
  // can change it on each read.
  engine_.SetReadingsModel(7, [m = *model](VUC& r, const VUC& s, double t) mutable { m.Advance(r, s, t); });
  const Velmara::ParList settings = model->SettingList();
  const Velmara::ParList readings = model->ReadingList();
  Velmara::InstrPars values;
  ASSERT_TRUE(SC::ReceiveReadings(7, readings, values, log_.Sink(), port_));  // fixes the time origin
  Velmara::InstrPars set;
  ASSERT_TRUE(SC::ReceiveSettings(7, settings, set, log_.Sink(), port_));
  // TEMP_LO_AL is lowered to -20 so that a room settling at -12 stays above the low threshold,
  // which keeps ALARM_CODE at 0.
  set[Velmara::Test::IndexOf(settings, L"TEMP_SP")] = Velmara::Temper(-12.0);
  set[Velmara::Test::IndexOf(settings, L"TEMP_LO_AL")] = Velmara::Temper(-20.0);

  ASSERT_TRUE(SC::SendSettings(7, settings, set, log_.Sink(), port_));
  // Moves the fixture's simulated clock to four hours before the second read.
  now_.store(4 * 3600.0);
  ASSERT_TRUE(SC::ReceiveReadings(7, readings, values, log_.Sink(), port_));

  const std::size_t room = Velmara::Test::IndexOf(readings, L"ROOM_TEMP");
  EXPECT_NEAR(readings[room]->Range()->ToDouble(values[room]), -12.0, 0.3);
  EXPECT_EQ(boost::any_cast<Velmara::CharOne>(values[Velmara::Test::IndexOf(readings, L"ALARM_CODE")]).Value(), 0u);
}

}  // namespace
