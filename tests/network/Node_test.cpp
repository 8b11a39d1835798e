/*
 * Tests Node built from the test catalogue's K631B5. Covers its default options and state, the
 * option lists built from the model's groups and sub-groups, how those indices are recomputed, how
 * new readings and settings are stored and checked for size, and that copies are deep.
 */
#include <gtest/gtest.h>

#include <boost/any.hpp>

#include "LogCapture.hpp"
#include "TestCatalogue.hpp"
#include "base/Assert.hpp"
#include "catalogue/CatalogueErrors.hpp"
#include "network/Node.hpp"

namespace Velmara {
namespace {

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override { Velmara::Test::UseTestCatalogue(); }
};

TEST_F(NodeTest, NewNodeHasTheDefaultOptions) {
  const Node node(L"K631B5");

  const NodeOpt& o = node.Opt();
  EXPECT_EQ(o.nm_, L"New instrument");
  EXPECT_TRUE(o.act_ && o.actOnLinkAlarm_ && o.xr_ && o.xt_ && o.yr_ && o.yt_ && o.gr_ && o.gt_ &&
              o.hr_ && o.ht_);
  EXPECT_FALSE(o.pr_ || o.vr_);
  EXPECT_EQ(o.cpyAdvFrm_, 0);
  // Delays and intervals are in seconds, e.g. ps_ 604800 is one week.
  EXPECT_EQ(o.lostLinkDelay_, 3600);
  EXPECT_EQ(o.xs_, 30);
  EXPECT_EQ(o.ys_, 3600);
  EXPECT_EQ(o.gs_, 300);
  EXPECT_EQ(o.hs_, 3600);
  EXPECT_EQ(o.ps_, 604800);
  EXPECT_EQ(o.vs_, 300);
  EXPECT_EQ(node.St().link_, LS_to_check);
  EXPECT_EQ(node.St().xn_.load(), 0);
  EXPECT_FALSE(node.ReadingsValid() || node.SettingsValid());
  for (const auto& v : node.Values()) EXPECT_TRUE(v.empty());
}

TEST_F(NodeTest, DefaultOptionListsFollowGroupsAndSubGroups) {
  const Node node(L"K631B5");

  // K631B5 has six parameters, three readings then three settings; only the first one's status
  // text is shown by default.
  ASSERT_EQ(node.VIPOSt().size(), 6u);
  EXPECT_EQ(node.VIPOSt()[0], (InstrParOptSt{L"EN TK_ST_P_T", true}));
  EXPECT_EQ(node.VIPOSt()[1], (InstrParOptSt{L"EN TK_ST_P_H", false}));
  EXPECT_EQ(node.VIPOPlt()[0], (InstrParOptPlt{L"EN TK_ST_P_T", true}));
  EXPECT_EQ(node.VIPOFrm()[3].frmTextOpt_, L"EN TK_DLG_P_SET1");
  EXPECT_TRUE(node.VIPOFrm()[3].frmDefOpt_);
  EXPECT_FALSE(node.VIPOFrm()[3].frmFreeOpt_ || node.VIPOFrm()[3].frmNewCol_);
  // Groups G1, G2 (opened by the first setting: new column), G3.
  const std::vector<InstrParOptFrmGrp> groups = {
      {L"EN TK_G1", false, false}, {L"EN TK_G2", true, true}, {L"EN TK_G3", true, false}};
  EXPECT_EQ(node.VIPOFrmGrp(), groups);
  const std::vector<InstrParOptFrmSub> subs = {{L"EN TK_S1", true, false, 0},
                                               {L"EN TK_S2", true, false, 0},
                                               {L"EN TK_S3", false, false, 1},
                                               {L"EN TK_S4", false, false, 2}};
  EXPECT_EQ(node.VIPOFrmSub(), subs);
  std::vector<std::size_t> subIdx;
  for (const auto& f : node.VIPOFrm()) subIdx.push_back(f.subIdx_);
  // Parameters map to sub-groups 0, 0, 1, 2, 2, 3, and the four sub-groups map to groups 0, 0, 1,
  // 2, as the grpIdx fields above show.
  EXPECT_EQ(subIdx, (std::vector<std::size_t>{0, 0, 1, 2, 2, 3}));
  EXPECT_EQ(node.SubGroupCount(), 4u);
  EXPECT_EQ(node.GroupCount(), 3u);
}

TEST_F(NodeTest, RecomputedIndicesMatchTheDefaultLists) {
  const Node fresh(L"K631B5");
  Node node = fresh;
  // Every index is overwritten with 99, so only a full rebuild, not a partial one, can match the
  // fresh node.
  for (auto& f : node.VIPOFrm()) f.subIdx_ = 99;
  for (auto& s : node.VIPOFrmSub()) s.grpIdx_ = 99;

  node.RecomputeIndices();

  EXPECT_EQ(node.VIPOFrm(), fresh.VIPOFrm());
  EXPECT_EQ(node.VIPOFrmSub(), fresh.VIPOFrmSub());
}

TEST_F(NodeTest, LatestValuesGoToTheirParametersAndWrongCountsLeaveTheNode) {
  Node node(L"K631B5");
  Velmara::Test::LogCapture errors(ErrorLog());

  // A wrong count raises AssertionFailure and logs the message, and the node keeps its readings
  // marked invalid.
  EXPECT_THROW(node.LatestReadings({boost::any(1)}), AssertionFailure);
  EXPECT_THROW(node.LatestSettings({}), AssertionFailure);
  EXPECT_NE(errors.Text().find("Wrong assignment in VL::Node::LatestReadings: size of new value is incorrect"),
            std::string::npos);
  EXPECT_NE(errors.Text().find("Wrong assignment in VL::Node::LatestSettings: size of new value is incorrect"),
            std::string::npos);
  EXPECT_FALSE(node.ReadingsValid());

  // Readings fill the first three values and settings the last three, so Values() runs 1 to 6 and
  // CurrentSettings()[2] is the last setting, 6.
  node.LatestReadings({boost::any(1), boost::any(2), boost::any(3)});
  node.LatestSettings({boost::any(4), boost::any(5), boost::any(6)});

  const InstrPars v = node.Values();
  ASSERT_EQ(v.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(boost::any_cast<int>(v[i]), i + 1);
  EXPECT_TRUE(node.ReadingsValid() && node.SettingsValid());
  EXPECT_EQ(boost::any_cast<int>(node.CurrentSettings()[2]), 6);
}

TEST_F(NodeTest, CopiesAreDeepAndUnknownModelsAreRefused) {
  Node a(L"K631B5");
  Node b = a;

  // Changing b's option text and state counter must leave a at its defaults, showing that the copy
  // shares neither.
  b.VIPOSt()[0].stTextOpt_ = L"changed";
  b.St().xn_ = 5;

  EXPECT_EQ(a.VIPOSt()[0].stTextOpt_, L"EN TK_ST_P_T");
  EXPECT_EQ(a.St().xn_.load(), 0);
  // An unknown model code is refused at construction with InstrBadRef.
  EXPECT_THROW(Node(L"NOPE"), InstrBadRef);
}

}  // namespace
}  // namespace Velmara
