// The history endpoint over a real master log, read through the history reader.
#include <gtest/gtest.h>

#include "TempDir.hpp"
#include "TestCatalogue.hpp"
#include "base/TimeStamp.hpp"
#include "catalogue/ParamLists.hpp"
#include "history/MasterLog.hpp"
#include "http/HttpRoutes.hpp"
#include "http/SnapshotPublisher.hpp"
#include "network/Node.hpp"
#include "values/Image.hpp"

namespace Velmara {
namespace {

namespace T = Velmara::Test;

class HistoryRoute : public ::testing::Test {
 protected:
  // Writes one readings line for instrument 3 of a K632B1 node, with one default value per reading
  // parameter, then publishes a snapshot whose folder points at that log.
  void SetUp() override {
    T::UseTestCatalogue();
    const Node node(L"K632B1");
    const ParList readings = ReadingParams(node.Params());
    InstrPars values;
    // NewValue gives each parameter a value from its own range, so the list and the values match
    // in count.
    for (const auto& par : readings) values.push_back(par->Range()->NewValue());
    ASSERT_TRUE(AppendMasterLog(3, readings, values, dir_.Path(), MasterLogKind::Readings));
    // now_ is taken after the write, so the line's time lies within Period's 60 seconds on either
    // side.
    now_ = NowSeconds();
    auto snap = std::make_shared<StatusSnapshot>();
    snap->open_ = true;
    snap->folder_ = dir_.Path();
    snap->instruments_.push_back(InstrumentStateOf(3, node, false, Rgb{}));
    // These are the reading identifiers the snapshot holds, which the answers use as column names.
    ids_ = snap->instruments_[0].readingIds_;
    box_.Publish(snap);
  }
  HttpResponse Get(const std::string& query, RouteLimits limits = {}) {
    // The routes are built per request so each test can pass its own limits. The empty token
    // leaves the route open, and the empty last field is the host.
    const HttpRoutes routes(box_, "", limits);
    return routes.Handle({"GET", "/api/v1/instruments/3/history?" + query, "", ""});
  }
  std::string Period() const {
    return "from=" + std::to_string(now_ - 60) + "&to=" + std::to_string(now_ + 60);
  }

  T::TempDir dir_;
  SnapshotBox box_;
  std::time_t now_ = 0;
  std::vector<std::string> ids_;
};

TEST_F(HistoryRoute, GivesTheSamplesOfThePeriodAsJson) {
  const auto r = Get(Period());

  EXPECT_EQ(r.status_, 200) << r.body_;
  ASSERT_FALSE(ids_.empty());
  EXPECT_NE(r.body_.find("{\"id\":\"" + ids_[0] + "\",\"label\":"), std::string::npos) << r.body_;
  EXPECT_NE(r.body_.find("\"error\":null,\"samples\":[["), std::string::npos) << r.body_;
  // "]],[" would separate two sample rows, so its absence means there is one sample.
  EXPECT_EQ(r.body_.find("]],["), std::string::npos) << "one line written, one sample";
}

TEST_F(HistoryRoute, GivesCsvWithTheParameterIdentifiers) {
  const auto r = Get(Period() + "&format=csv");

  EXPECT_EQ(r.status_, 200);
  EXPECT_EQ(r.contentType_, "text/csv; charset=utf-8");
  EXPECT_EQ(r.body_.rfind("time," + ids_[0], 0), 0u) << r.body_;
  // Two newlines: the header row and the one sample.
  EXPECT_EQ(std::count(r.body_.begin(), r.body_.end(), '\n'), 2);
}

TEST_F(HistoryRoute, AnEmptyPeriodHasNoSamples) {
  // This period lies long before the line was written.
  const auto r = Get("from=1000&to=2000");

  EXPECT_EQ(r.status_, 200);
  EXPECT_NE(r.body_.find("\"samples\":[]"), std::string::npos) << r.body_;
}

TEST_F(HistoryRoute, RefusesMoreSamplesThanItsBound) {
  RouteLimits limits;
  // A bound of zero makes even the single sample too many, giving 413.
  limits.historySamples_ = 0;

  const auto r = Get(Period(), limits);

  EXPECT_EQ(r.status_, 413);
  EXPECT_NE(r.body_.find("ask a shorter one"), std::string::npos);
}

TEST_F(HistoryRoute, AMissingLogSaysSo) {
  // Without the log the answer is still 200, but the error field carries something other than
  // null.
  std::filesystem::remove(dir_ / "VL_Master_Log_0003.txt");

  const auto r = Get(Period());

  EXPECT_EQ(r.status_, 200);
  EXPECT_EQ(r.body_.find("\"error\":null"), std::string::npos) << r.body_;
}

}  // namespace
}  // namespace Velmara
