/*
 * These tests cover ReceptionCommand and SendSettingsCommand run the way an executor runs them,
 * inside a CommandEnvScope that lends env_ only for the call. Results reach the document through
 * jobs posted to the connection, so no signal or stored value appears before RunJobs. Node 4 is a
 * K632B1, and its settings send is replaced to record the address and image size and to return
 * sendOk_.
 */
#include <gtest/gtest.h>

#include "CommFakes.hpp"
#include "LogCapture.hpp"
#include "TestCatalogue.hpp"
#include "catalogue/ParamLists.hpp"
#include "network/UserCommands.hpp"

namespace Velmara {
namespace {

using Velmara::Test::FakeDoc;
using Velmara::Test::FakeOps;
using Signal = FakeDoc::Signal;

// The commands the program window queues, run as an executor runs them: with its
// operations, sink and poster lent for the length of the command.
class UserCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The catalogue must be loaded before a Node is built from its model code.
    Velmara::Test::UseTestCatalogue();
    doc_.net_.Map().InsertNew(4, Node(L"K632B1"));
    ops_ = fake_.Ops();
    // This override is set after copying the fake's operations, so it replaces only the send.
    ops_.sendSettings = [this](int address, const VUC& image, const SerComm::SerialLogSink&) {
      sent_.push_back({address, image.size()});
      return sendOk_;
    };
    // The clock is fixed at 500, and the poster forwards each job to the connection's queue and
    // reports it accepted.
    env_ = CommandEnv{&doc_.net_, &ops_, &sink_, [] { return std::time_t{500}; },
                      [this](std::function<void()> job) {
                        doc_.ctx_.conn_.post_(std::move(job));
                        return true;
                      },
                      doc_.ctx_.conn_};
  }

  void Run(const std::function<void()>& command) {
    const CommandEnvScope lend(env_);
    command();
  }

  InstrPars Settings() const {
    const Node& node = doc_.net_.Map().GetPresent(4);
    InstrPars values;
    // Default values at the node's setting positions, in order. A K632B1 has one setting, P_SET1,
    // so the list has one entry.
    for (std::size_t pos : node.SettingPositions()) values.push_back(node.Params()[pos]->DefaultValue());
    return values;
  }

  FakeDoc doc_;
  FakeOps fake_;
  CommOps ops_;
  SerComm::SerialLogSink sink_ = [](SerComm::ActionType, const std::wstring&) {};
  CommandEnv env_;
  bool sendOk_ = true;
  std::vector<std::pair<int, std::size_t>> sent_;
};

TEST_F(UserCommands, ReceptionsStoreTheValuesAndSignalOnTheGuiThread) {
  // true asks for the settings (RyOk) and false for the readings (RxOk). The third reception
  // fails, yet the settings stay valid from the first.
  Run(ReceptionCommand(4, true));
  Run(ReceptionCommand(4, false));
  fake_.Fail(4);
  Run(ReceptionCommand(4, true));

  EXPECT_TRUE(doc_.TakeSignals().empty());  // nothing before the GUI thread runs the jobs
  doc_.RunJobs();

  EXPECT_EQ(doc_.TakeSignals(), (std::vector<Signal>{{4, DocSignal::RyOk}, {4, DocSignal::RxOk}, {4, DocSignal::RyKo}}));
  EXPECT_TRUE(doc_.net_.Map().GetPresent(4).SettingsValid());
  EXPECT_TRUE(doc_.net_.Map().GetPresent(4).ReadingsValid());
}

TEST_F(UserCommands, SendEncodesTheSettingsAndSignalsItsOutcome) {
  // Both sends must carry an image of exactly the size encoded from the model's setting
  // parameters. The second one fails at the line and signals TyKo.
  const std::size_t image = ImageSize(SettingParams(doc_.net_.Map().GetPresent(4).Params()));
  Run(SendSettingsCommand(4, Settings()));
  sendOk_ = false;
  Run(SendSettingsCommand(4, Settings()));
  doc_.RunJobs();

  EXPECT_EQ(sent_, (std::vector<std::pair<int, std::size_t>>{{4, image}, {4, image}}));
  EXPECT_EQ(doc_.TakeSignals(), (std::vector<Signal>{{4, DocSignal::TyOk}, {4, DocSignal::TyKo}}));
  EXPECT_FALSE(doc_.net_.Map().GetPresent(4).SettingsValid());  // a send is no reception
}

TEST_F(UserCommands, ValuesThatDoNotFitTheModelFailWithoutTouchingTheLine) {
  Velmara::Test::AllLogs logs;
  InstrPars shortList = Settings();
  // With one setting, the shortened list is empty, so encoding fails before any send.
  shortList.pop_back();

  Run(SendSettingsCommand(4, shortList));
  doc_.RunJobs();

  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(doc_.TakeSignals(), (std::vector<Signal>{{4, DocSignal::TyKo}}));
  EXPECT_NE(logs.error.Text().find("Settings for instrument nr. 4 do not encode"), std::string::npos);
}

TEST_F(UserCommands, OutsideAnExecutorOrForARemovedNodeNothingHappens) {
  // The first two calls have no lent environment, and node 9 does not exist, so nothing is called,
  // sent or signalled.
  ReceptionCommand(4, true)();
  SendSettingsCommand(4, Settings())();
  Run(ReceptionCommand(9, true));
  Run(SendSettingsCommand(9, Settings()));
  doc_.RunJobs();

  EXPECT_TRUE(fake_.TakeCalls().empty());
  EXPECT_TRUE(sent_.empty());
  EXPECT_TRUE(doc_.TakeSignals().empty());
}

}  // namespace
}  // namespace Velmara
