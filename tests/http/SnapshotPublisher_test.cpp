/*
 * Checks how SnapshotPublisher and its helpers turn a document into snapshots. OperationOf maps
 * each document signal to an operation kind and result, or to empty strings when it is not a
 * communication. InstrumentStateOf must agree with StsRowOf for the same node. A publisher
 * attached to a document with an injected clock must count operations, record reception times and
 * beat the box as signals are emitted.
 */
#include "http/SnapshotPublisher.hpp"

#include <gtest/gtest.h>

#include "SilentLine.hpp"
#include "TestCatalogue.hpp"
#include "catalogue/ParamLists.hpp"
#include "document/VlxDoc.hpp"
#include "network/Node.hpp"
#include "base/Utf8.hpp"

namespace Velmara {
namespace {

struct OpCase {
  DocSignal signal;
  const char* kind;
  const char* result;
};

class OperationTable : public ::testing::TestWithParam<OpCase> {};

TEST_P(OperationTable, NamesKindAndResult) {
  const auto [kind, result] = OperationOf(GetParam().signal);

  EXPECT_EQ(kind, GetParam().kind);
  EXPECT_EQ(result, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Cases, OperationTable,
                         ::testing::Values(OpCase{DocSignal::RxOk, "receive_readings", "ok"},
                                           OpCase{DocSignal::RxKo, "receive_readings", "failed"},
                                           OpCase{DocSignal::RyKo, "receive_settings", "failed"},
                                           OpCase{DocSignal::TyOk, "send_settings", "ok"},
                                           OpCase{DocSignal::RgKo, "register_readings", "failed"},
                                           OpCase{DocSignal::RhOk, "register_settings", "ok"},
                                           OpCase{DocSignal::Tick, "", ""}, OpCase{DocSignal::Edited, "", ""}));

class Snapshots : public ::testing::Test {
 protected:
  // Nodes are built from the test catalogue, so it must be in place before any Node is made.
  void SetUp() override { Velmara::Test::UseTestCatalogue(); }
};

TEST_F(Snapshots, AnInstrumentsStateIsItsStatusRowAndItsValues) {
  Node node(L"K632B1");
  InstrPars readings;
  // Gives every reading parameter a fresh value from its range, so each reading counts as
  // received.
  for (const auto& par : ReadingParams(node.Params())) readings.push_back(par->Range()->NewValue());
  node.LatestReadings(readings);
  NodeOpt o = node.Opt();
  o.lostLinkDelay_ = 900;
  node.SetOpt(o);

  const InstrumentState s = InstrumentStateOf(3, node, false, Rgb{1, 2, 3});

  // The row and colours come from StsRowOf with the same arguments, so the state's row must be its
  // UTF-8 form.
  const StsRow row = StsRowOf(3, node, false, Rgb{1, 2, 3});
  EXPECT_EQ(s.row_[3], ToUtf8(row.texts_[3]));
  EXPECT_EQ(s.colours_, row.colours_);
  EXPECT_EQ(s.model_, "K632B1");
  EXPECT_EQ(s.lostLinkDelay_, 900);
  ASSERT_FALSE(s.params_.empty());
  std::size_t readingsReceived = 0;
  // Only parameters that are both readings and received are counted, so the count must match the
  // node's reading count.
  for (const auto& p : s.params_) readingsReceived += p.reading_ && p.received_;
  EXPECT_EQ(readingsReceived, node.ReadingCount());
  for (const auto& p : s.params_) {
    if (!p.reading_) {
      EXPECT_FALSE(p.received_) << p.id_;
    }
  }
  EXPECT_EQ(s.readingIds_.size(), node.ReadingCount());
}

TEST_F(Snapshots, PublisherCountsOperationsAndReceptionTimes) {
  VlxDoc doc(Velmara::Test::SilentLine(std::chrono::milliseconds(10), std::chrono::milliseconds(5)));
  ASSERT_TRUE(doc.OnNewDocument());
  ASSERT_TRUE(doc.AddInstrument(3, L"K632B1"));
  SnapshotBox box;
  std::time_t now = 5000;
  // The clock captures now by reference, so changing now moves the publisher's time between emits.
  SnapshotPublisher publisher(doc, box, [&now] { return now; });
  // A snapshot already exists right after construction, taken while the clock reads 5000.
  const auto before = box.Get();

  now = 5010;
  // Both RxOk signals come at 5010, so lastReadings_ is 5010. The ok count becomes 2 and the RxKo
  // adds a single failure.
  doc.Emit(3, DocSignal::RxOk);
  doc.Emit(3, DocSignal::RxKo);
  doc.Emit(3, DocSignal::RxOk);
  now = 5020;
  // RhOk at 5020 sets lastSettings_, lastComm_ and the box's beat to 5020.
  doc.Emit(3, DocSignal::RhOk);
  // Adding an instrument must also reach the box, giving a second instrument at address 9.
  ASSERT_TRUE(doc.AddInstrument(9, L"K631B5"));
  const auto after = box.Get();

  EXPECT_TRUE(before->open_);
  ASSERT_EQ(before->instruments_.size(), 1u);
  EXPECT_EQ(before->instruments_[0].lastReadings_, 0);
  ASSERT_EQ(after->instruments_.size(), 2u);
  EXPECT_EQ(after->instruments_[0].lastReadings_, 5010);
  EXPECT_EQ(after->instruments_[0].lastSettings_, 5020);
  EXPECT_EQ(after->instruments_[1].address_, 9);
  EXPECT_EQ(after->ops_.at({"receive_readings", "ok"}), 2u);
  EXPECT_EQ(after->ops_.at({"receive_readings", "failed"}), 1u);
  EXPECT_EQ(after->lastComm_, 5020);
  EXPECT_EQ(box.LastBeat(), 5020);
  doc.CloseNow();
}

}  // namespace
}  // namespace Velmara
