/*
 * These tests cover the CommSetSimple serial port: its defaults, the exact lines Open and Close
 * write to a sink, reopening an open port, discarding a pending byte on open, closing through
 * PortSession, and revoking. Most use the SimulatedLine fixture, which supplies port_ on a
 * simulated line, log_, the simulated instrument engine and its received bytes and trace. Log
 * lines are compared word for word, spelling included.
 */
#include <gtest/gtest.h>

#include "SerialFixture.hpp"
#include <thread>

#include "serial/Parity.hpp"
#include "serial/PortSession.hpp"

namespace SC = Velmara::SerComm;
using Velmara::Test::SinkLines;
using K = SC::ActionType;

namespace {

// The four step lines of a successful open; only the last ends the line.
const std::vector<SinkLines::Line> kOpened = {
    {K::Step, L" Obtained a valid communication handle during channell opening ... "},
    {K::Step, L"communication status get ok ... "},
    {K::Step, L"communication status set nr. 1 ok ... "},
    {K::Step, L"communication status set nr. 2 ok. Communication opening completed succesfully.\n"},
};
const std::vector<SinkLines::Line> kClosed = {
    {K::Step, L" Handle closure: going to cancel IO ... "},
    {K::Step, L"cancel IO ok "},
    {K::Step, L"going to close handle ... "},
    {K::Step, L"handle closure ok.\n"},
};
const SinkLines::Line kInvalidClose{K::Failure, L" Handle closure run with an invalid handle: no action performed.\n"};

std::vector<SinkLines::Line> Concat(std::initializer_list<std::vector<SinkLines::Line>> parts) {
  std::vector<SinkLines::Line> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

using CommSet = Velmara::Test::SimulatedLine;

// A fresh port is closed, with no handle and the listed settings; parity and stop bits both read
// as 0.
TEST(CommSetSimple, StartsAsCom1At9600Baud8DataBitsNoParityOneStopBitClosed) {
  SC::CommSetSimple port;

  EXPECT_EQ(port.PortName(), "COM1");
  EXPECT_EQ(port.BaudRate(), 9600u);
  EXPECT_EQ(port.ByteSize(), 8);
  EXPECT_EQ(port.Parity(), 0);
  EXPECT_EQ(port.StopBits(), 0);
  EXPECT_EQ(port.ShareMode(), SC::kShareExclusive);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.Handle(), nullptr);
}

TEST(CommSetSimple, MissingDeviceGivesExactlyOneFailureLineAndStaysClosed) {
  SC::CommSetSimple port;
  port.SetPortName("/nonexistent/ttyS42");
  SinkLines log;

  // A missing device logs one failure line and nothing from the later steps.
  const bool opened = port.Open(log.Sink());

  EXPECT_FALSE(opened);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(log.Lines(), (std::vector<SinkLines::Line>{
                             {K::Failure,
                              L" Impossible to get a valid communication handle during channell opening! "
                              L"Trasmission aborted!\n"}}));
}

TEST(CommSetSimple, ClosingAClosedPortLogsTheInvalidHandleLineOnly) {
  SC::CommSetSimple port;
  SinkLines log;

  port.Close(log.Sink());

  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(log.Lines(), std::vector<SinkLines::Line>{kInvalidClose});
}

TEST_F(CommSet, OpenAndCloseLogTheirStepsExactly) {
  const bool opened = port_.Open(log_.Sink());
  const bool wasOpen = port_.IsOpen();
  port_.Close(log_.Sink());

  EXPECT_TRUE(opened);
  EXPECT_TRUE(wasOpen);
  EXPECT_FALSE(port_.IsOpen());
  EXPECT_EQ(log_.Lines(), Concat({kOpened, kClosed}));
}

TEST_F(CommSet, OpeningAnOpenPortClosesItFirst) {
  // The first Open and the final Close get an empty sink, so log_ holds only the second Open. That
  // Open logs the warning, a full close, then a full open.
  port_.Open({});

  const bool opened = port_.Open(log_.Sink());
  port_.Close({});

  EXPECT_TRUE(opened);
  EXPECT_EQ(log_.Lines(),
            Concat({{{K::Failure, L" Trying to open an already open handle! Going to close it before proceeding.\n"}},
                    kClosed,
                    kOpened}));
}

TEST_F(CommSet, OpeningSwallowsTheFirstByteWaitingOnTheLine) {
  {
    // Leave an unread echo in the PC's input, as an earlier exchange cut short would.
    SC::PosixPort earlier;
    ASSERT_TRUE(earlier.Open(link_.DevicePath(), false));
    const std::string request = Velmara::IntelHex::AddParity(":0018058B58");
    engine_.AddInstrument(5, {}, {});
    earlier.Write(reinterpret_cast<const std::uint8_t*>(request.data()), request.size());
    for (int i = 0; i < 500 && Received().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int i = 0; i < 500 && Trace().size() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(Trace(), (std::vector<std::string>{"RX :0018058B58", "TX :0018058B58"}));

  ASSERT_TRUE(port_.Open({}));
  std::uint8_t rest[16] = {};
  // What is read back lacks the leading ':' of the echo, because Open discarded that first byte.
  const auto got = port_.Handle()->Read(rest, sizeof rest);

  EXPECT_EQ(Velmara::IntelHex::StripParity(std::string(reinterpret_cast<char*>(rest), got.count)), "0018058B58");
}

TEST_F(CommSet, PortSessionClosesAtTheEndOfItsScope) {
  {
    // The session opens the port in its constructor, using the sink, and closes it when it leaves
    // scope.
    SC::PortSession session(port_, log_.Sink());

    EXPECT_TRUE(session.IsOpen());
  }

  EXPECT_FALSE(port_.IsOpen());
  EXPECT_EQ(log_.Lines(), Concat({kOpened, kClosed}));
}

TEST_F(CommSet, RevokedPortMovesNoByteClosesOnlyItsOwnDeviceAndNeverOpensAgain) {
  engine_.AddInstrument(5, {}, {});
  ASSERT_TRUE(port_.Open({}));
  // A copy of the handle is kept to try a write after the revoke.
  const SC::PortHandle device = port_.Handle();
  const std::string request = Velmara::IntelHex::AddParity(":0018058B58");

  port_.Revoke();
  const auto written = device->Write(reinterpret_cast<const std::uint8_t*>(request.data()), request.size());
  port_.Close(log_.Sink());
  SC::PosixPort successor;
  // The successor opening the same device shows that Close released it even after the revoke.
  const bool successorOpened = successor.Open(link_.DevicePath(), true);
  const bool reopened = port_.Open(log_.Sink());
  port_.Close(log_.Sink());

  EXPECT_EQ(written.status, SC::PosixPort::Status::Cancelled);
  EXPECT_EQ(written.count, 0u);
  EXPECT_TRUE(successorOpened) << "the revoked port still holds the device";
  EXPECT_FALSE(reopened);
  EXPECT_TRUE(port_.Revoked());
  // The Open after the revoke and the second Close write nothing to the log; only the first Close
  // appears.
  EXPECT_EQ(log_.Lines(), kClosed);
  // The pause gives any byte that did get out time to reach the simulated engine.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(Received().empty());
}

}  // namespace
