#include <gtest/gtest.h>

#include "TestCatalogue.hpp"
#include "network/InstrNet.hpp"

namespace Velmara {
namespace {

// Builds a node of the given model whose cpyAdvFrm_ names address from as its copy source.
Node WithLink(const wchar_t* code, int from) {
  Node node(code);
  NodeOpt opt = node.Opt();
  opt.cpyAdvFrm_ = from;
  node.SetOpt(opt);
  return node;
}

TEST(InstrNet, CopyLinksAreReconciledInAddressOrder) {
  Velmara::Test::UseTestCatalogue();
  InstrNet net;
  Node source(L"K631B5");
  source.VIPOSt()[0].stTextOpt_ = L"Cella 1 \u00b0C";
  source.VIPOFrm()[3].frmFreeOpt_ = true;
  source.VIPOFrmGrp()[0].frmGrpNewCol_ = true;
  net.mapImpl_.InsertNew(1, source);
  net.mapImpl_.InsertNew(2, WithLink(L"K631B5", 1));   // same model: copies
  net.mapImpl_.InsertNew(3, WithLink(L"K632B1", 1));   // other model: unlinked
  net.mapImpl_.InsertNew(4, WithLink(L"K631B5", 9));   // missing: unlinked
  net.mapImpl_.InsertNew(5, WithLink(L"K631B5", 2));   // chains through 2, already copied

  // Nodes are visited in rising address order, so node 2 already holds node 1's lists when node 5
  // copies from it. Links to another model (3) or to an absent address (4) are reset to 0, and
  // those nodes keep their default texts.
  net.ReconcileCopyLinks();

  const MAP& m = net.mapImpl_;
  EXPECT_EQ(m.GetPresent(2).Opt().cpyAdvFrm_, 1);
  EXPECT_EQ(m.GetPresent(2).VIPOSt(), source.VIPOSt());
  EXPECT_EQ(m.GetPresent(2).VIPOFrm(), source.VIPOFrm());
  EXPECT_EQ(m.GetPresent(2).VIPOFrmGrp(), source.VIPOFrmGrp());
  EXPECT_EQ(m.GetPresent(3).Opt().cpyAdvFrm_, 0);
  EXPECT_EQ(m.GetPresent(3).VIPOSt()[0].stTextOpt_, L"EN TK_ST_P_T");
  EXPECT_EQ(m.GetPresent(4).Opt().cpyAdvFrm_, 0);
  EXPECT_EQ(m.GetPresent(4).VIPOSt()[0].stTextOpt_, L"EN TK_ST_P_T");
  EXPECT_EQ(m.GetPresent(5).VIPOSt(), source.VIPOSt());
}

}  // namespace
}  // namespace Velmara
