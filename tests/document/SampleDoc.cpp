/*
 * Builds the documents the archive tests save and reload, and compares what a stored form keeps.
 * FillSample sets passwords, fonts, colours, graph and network options and three nodes to values
 * away from their defaults. FillLarge adds a hundred more nodes on top of that. ExpectSameStored
 * walks two documents side by side, pairing their nodes by map position.
 */
#include "SampleDoc.hpp"

#include <gtest/gtest.h>

namespace Velmara::Test {

namespace {

// Gives a node options and state derived from seed, so each node differs from the others. Options
// are taken as a copy and written back with SetOpt, while state is changed in place through the
// reference St returns. With seed 12, for example, xs_ becomes 22, ps_ 1036800 and xn_ 1300000012.
void Customise(Node& n, int seed, const std::wstring& name) {
  NodeOpt o = n.Opt();
  o.nm_ = name;
  o.act_ = seed % 2 == 0;
  o.lostLinkDelay_ = 100 + seed;
  o.actOnLinkAlarm_ = false;
  o.xr_ = false;
  o.xs_ = 10 + seed;
  o.xt_ = false;
  o.yr_ = false;
  o.ys_ = 20 + seed;
  o.yt_ = false;
  o.gr_ = false;
  o.gs_ = 30 + seed;
  o.gt_ = false;
  o.hr_ = false;
  o.hs_ = 40 + seed;
  o.ht_ = false;
  o.pr_ = true;
  o.ps_ = 86400 * seed;
  o.vr_ = true;
  o.vs_ = 50 + seed;
  n.SetOpt(o);
  NodeSt& s = n.St();
  s.xn_ = 1300000000 + seed;
  s.yn_ = 1300000100 + seed;
  s.gn_ = 1300000200 + seed;
  s.hn_ = 1300000300 + seed;
  s.pn_ = 1300000400 + seed;
  s.vn_ = 1300000500 + seed;
  // The labels mix non-ASCII text with the XML-special characters <, > and &, so an XML archive
  // has to escape and re-encode them.
  n.VIPOSt()[0] = {L"Temp\u00e9rature \u00b0C <" + std::to_wstring(seed) + L">", false};
  n.VIPOPlt()[0] = {L"Gr\u00e4fik & Co", false};
  n.VIPOFrm().back().frmFreeOpt_ = true;
  n.VIPOFrm().back().frmTextOpt_ = L"\u51b7\u5e93 " + std::to_wstring(seed);
  n.VIPOFrmSub()[0].frmSubNewCol_ = true;
  n.VIPOFrmGrp()[0].frmTextOptGrp_ = L"Gruppe \u00dc";
}

}  // namespace

void FillSample(VlxDocF& doc) {
  VlxDocIStd& s = *doc.pIStd_;
  s.pass_ = L"P\u00e4ssw\u00f6rd\u20ac1";
  s.passSup_ = L"sup\u00a7";
  s.lng_ = 1;
  s.prgRows_.v_ = 30;
  s.tm_dhms_.v_ = false;
  // The font is assigned by value, so each change to f reaches only the fields assigned after it.
  // oLF_ keeps Courier New, pLF_ gets the non-ASCII face, and gLF_ gets height -40 with Tahoma.
  LOGFONTW f = DefaultFontA();
  f.lfHeight = -13;
  f.lfWeight = 700;
  f.lfItalic = 1;
  f.SetFaceName(L"Courier New");
  doc.pIMFC_->oLF_.v_ = f;
  f.SetFaceName(L"\u00c4rial");
  doc.pIMFC_->pLF_.v_ = f;
  doc.pIMFC_->oRGB_.v_ = 0xFF;
  doc.pIMFC_->sRGB_.v_ = 0xFF00;
  doc.pIMFC_->pRGB_.v_ = 0xFF0000;
  GraphOptions& g = doc.pIGph_->gO_;
  f.lfHeight = -40;
  f.SetFaceName(L"Tahoma");
  g.gLF_.v_ = f;
  g.gRGB_.v_ = 0x123456;
  g.gphLTh_.v_ = 1.25f;
  g.gphDAg_.v_ = 33.5f;
  g.gphDRA_.v_ = false;
  g.gphRSp_.v_ = true;
  g.gphIsP_.v_ = true;
  g.dteFmt_.v_.s_ = L"%d.%m.%Y";
  g.gphNFm_.v_ = L"%7.3f";
  // Each periodic broadcast list holds three entries with a distinct value per index, so a swapped
  // or dropped entry shows after a round trip.
  NetOptions o;
  o.rxEn_ = true;
  o.periodicBroadcastEn_ = {true, false, true};
  o.periodicBroadcastInt_ = {11, 22, 33};
  o.periodicBroadcastAddr_ = {3, 7, 12};
  o.onNetAlarm_ = false;
  o.intNetAlarm_ = 1234;
  s.net_.SetOptions(o);
  MAP& map = s.net_.Map();
  // Two nodes share model K631B5 and K632B1 gives a second model. They are inserted at 12, 3 and
  // 7, out of address order, and node 7 sets cpyAdvFrm_ to 12, an address present in the map.
  Node n12(L"K631B5");
  Customise(n12, 12, L"Cella 12 \u2013 frigo \u2744");
  Node n3(L"K632B1");
  Customise(n3, 3, L"K\u00fchlraum 3");
  Node n7(L"K631B5");
  Customise(n7, 7, L"Seven");
  NodeOpt o7 = n7.Opt();
  o7.cpyAdvFrm_ = 12;
  n7.SetOpt(o7);
  map.InsertNew(12, n12);
  map.InsertNew(3, n3);
  map.InsertNew(7, n7);
}

void FillLarge(VlxDocF& doc, int seed) {
  FillSample(doc);
  MAP& map = doc.pIStd_->net_.Map();
  // Addresses 20 to 119 add 100 nodes, 103 in all. Names depend on address times seed, so seeds 1
  // and 2 give different saved bytes; the largest ps_ is 86400 × (119 + 2) = 10454400.
  for (int address = 20; address < 120; ++address) {
    Node n(L"K631B5");
    Customise(n, address + seed, L"Raum " + std::to_wstring(address * seed));
    map.InsertNew(address, n);
  }
}

// Compares only what the archive stores. Nodes are paired by iteration position, not looked up by
// address, so both maps must iterate in the same order; the state counters are read through
// load().
void ExpectSameStored(const VlxDocF& a, const VlxDocF& b) {
  EXPECT_EQ(*a.pIMFC_, *b.pIMFC_);
  EXPECT_EQ(a.pIGph_->gO_, b.pIGph_->gO_);
  const VlxDocIStd& x = *a.pIStd_;
  const VlxDocIStd& y = *b.pIStd_;
  EXPECT_EQ(x.pass_, y.pass_);
  EXPECT_EQ(x.passSup_, y.passSup_);
  EXPECT_EQ(x.lng_, y.lng_);
  EXPECT_EQ(x.prgRows_, y.prgRows_);
  EXPECT_EQ(x.tm_dhms_, y.tm_dhms_);
  EXPECT_EQ(x.net_.Options(), y.net_.Options());
  // Sizes are asserted first so the second iterator never runs past its end.
  ASSERT_EQ(x.net_.Map().Size(), y.net_.Map().Size());
  auto it = y.net_.Map().begin();
  for (const auto& [address, n] : x.net_.Map()) {
    SCOPED_TRACE(address);
    const Node& m = (it++)->second;
    EXPECT_EQ(n.Code(), m.Code());
    EXPECT_EQ(n.VIPOSt(), m.VIPOSt());
    EXPECT_EQ(n.VIPOPlt(), m.VIPOPlt());
    EXPECT_EQ(n.VIPOFrm(), m.VIPOFrm());
    EXPECT_EQ(n.VIPOFrmSub(), m.VIPOFrmSub());
    EXPECT_EQ(n.VIPOFrmGrp(), m.VIPOFrmGrp());
    EXPECT_EQ(n.Opt(), m.Opt());
    EXPECT_EQ(n.St().xn_.load(), m.St().xn_.load());
    EXPECT_EQ(n.St().yn_.load(), m.St().yn_.load());
    EXPECT_EQ(n.St().gn_.load(), m.St().gn_.load());
    EXPECT_EQ(n.St().hn_.load(), m.St().hn_.load());
    EXPECT_EQ(n.St().pn_.load(), m.St().pn_.load());
    EXPECT_EQ(n.St().vn_.load(), m.St().vn_.load());
  }
}

}  // namespace Velmara::Test
