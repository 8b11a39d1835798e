/*
 * Tests the parameter table built from the loaded catalogue. Ranges come from each value type's
 * defaults unless bounds are given. Flags are set by the presence of their elements, and optional
 * numbers stay empty when absent. Texts follow the current language, and a sub-group leads to its
 * group. Replaced group and rem files, loaded with Reload, show that keys keep their blanks and
 * that records nested at any depth are found.
 */
#include "catalogue/ParamTables.hpp"

#include <gtest/gtest.h>

#include "LoadedCatalogue.hpp"
#include "catalogue/Dictionary.hpp"

namespace VL = Velmara;
using VL::Test::El;
using VL::Test::XmlFile;

namespace {

class ParamTables : public VL::Test::LoadedCatalogue {};

// The range of a parameter as engineering numbers: lower bound, upper bound, default.
struct RangeCase {
  const wchar_t* par;
  double min;
  double max;
  double dft;
};

}  // namespace

TEST_F(ParamTables, RangesTakeTheTypeDefaultsAndConvertGivenBounds) {
  const RangeCase cases[] = {
      {L"P_T", -55, 145, -55},  // Tper, nothing given
      {L"P_TD", -200, 200, 0},  // TperD: plus and minus the temperature span
      {L"P_BIT", 0, 0, 1},      // Bit 0, 0, 2: false, false, true
      {L"P_UCHR", 0, 44, 0},    // UChr max 300 keeps its low 8 bits
  };

  for (const auto& c : cases) {
    const auto range = VL::ParDef(c.par)->Range();

    EXPECT_DOUBLE_EQ(range->ToDouble(range->MinValue()), c.min) << VL::ToUtf8(c.par);
    EXPECT_DOUBLE_EQ(range->ToDouble(range->MaxValue()), c.max) << VL::ToUtf8(c.par);
    EXPECT_DOUBLE_EQ(range->ToDouble(range->DefaultValue()), c.dft) << VL::ToUtf8(c.par);
  }
}

TEST_F(ParamTables, FlagsAreSetByPresenceWhateverTheElementHolds) {
  const auto bit = VL::ParDef(L"P_BIT");
  const auto uchr = VL::ParDef(L"P_UCHR");
  const auto t = VL::ParDef(L"P_T");

  EXPECT_TRUE(bit->IsRO());  // element text "0"
  EXPECT_TRUE(bit->IsSet());
  EXPECT_TRUE(bit->IsBitMain());
  EXPECT_FALSE(bit->IsRead());
  EXPECT_TRUE(uchr->IsPad());  // empty element
  EXPECT_TRUE(uchr->IsAl());
  EXPECT_TRUE(t->IsRead() && t->IsDSt());
  EXPECT_FALSE(t->IsSet() || t->IsAl() || t->IsSlave() || t->IsRTC() || t->IsMaNetAdd() || t->IsSlNetAdd() ||
               t->IsBitSub() || t->IsPad());
}

TEST_F(ParamTables, OptionalNumbersStayAbsentWhenNotGiven) {
  // A record can be reached by its position or through a definition from ParDef.
  const VL::ParRec& uchr = VL::ParRecordAt(VL::ParPosition(L"P_UCHR"));
  const VL::ParRec& t = *VL::ParRecordOf(*VL::ParDef(L"P_T"));

  EXPECT_EQ(uchr.mult_, 10);
  EXPECT_EQ(uchr.minRef_, -5);
  EXPECT_EQ(uchr.max_, 300.0);
  EXPECT_FALSE(uchr.min_.has_value());
  // Each optional field tests false when it has no value, so one expression checks all six on P_T.
  EXPECT_FALSE(t.mult_ || t.min_ || t.max_ || t.dft_ || t.minRef_ || t.maxRef_);
  EXPECT_EQ(t.ty_, L"Tper");
  EXPECT_EQ(t.cMemo_, L"memo P_T");
}

TEST_F(ParamTables, TextsAndRemsFollowTheCurrentLanguage) {
  const auto t = VL::ParDef(L"P_T");
  ASSERT_EQ(t->StatusText(), L"EN TK_ST_P_T");

  VL::SetCurrentLanguage(1);

  EXPECT_EQ(t->StatusText(), L"IT TK_ST_P_T");
  EXPECT_EQ(t->DialogText(), L"IT TK_DLG_P_T");
  EXPECT_EQ(t->UserText(), L"IT TK_USER_P_T");
  // One rem text comes back per rem reference; P_T has two, and both read TK_R1's text.
  EXPECT_EQ(t->RemTexts(), (std::vector<std::wstring>{L"IT TK_R1", L"IT TK_R1"}));
  EXPECT_EQ(t->DisplayCode(), L"sl P_T");
}

TEST_F(ParamTables, SubGroupLeadsToItsGroupCaption) {
  // dlg_ fields are dictionary positions, read through TextAt, and group_ is a position in the
  // group table.
  const auto& sub = VL::ParDef(L"P_TD")->SubGroup();

  EXPECT_EQ(sub.id_, L"S3");
  EXPECT_EQ(VL::TextAt(sub.dlg_), L"EN TK_S3");
  EXPECT_EQ(VL::TextAt(VL::GroupAt(sub.group_).dlg_), L"EN TK_G2");
}

TEST_F(ParamTables, UnknownKeysThrowTheirTablesException) {
  EXPECT_THROW(VL::ParDef(L"P_NONE"), VL::ParBadRef);
  EXPECT_THROW(VL::GroupSubPosition(L"S9"), VL::GroupSubBadRef);
  EXPECT_THROW(VL::RemPosition(L"R9"), VL::RemBadRef);
  EXPECT_THROW(VL::ParDef(std::size_t{99}), std::out_of_range);
}

TEST_F(ParamTables, KeysKeepSurroundingBlanks) {
  set_["chkGroup.xml"] =
      XmlFile("g", El("group", El("groupId", "G1") + El("groupDlg", "TK_G1") +
                                   El("groupUser", "TK_G1") + El("groupSlDy", "g")) +
                       El("group", El("groupId", "G2") + El("groupDlg", "TK_G2") +
                                       El("groupUser", "TK_G2") + El("groupSlDy", "g2")) +
                       El("group", El("groupId", "G3") + El("groupDlg", "TK_G3") +
                                       El("groupUser", "TK_G3") + El("groupSlDy", "g3")) +
                       El("group", El("groupId", " G1") + El("groupDlg", "TK_G1") +
                                       El("groupUser", "TK_G1") + El("groupSlDy", " g ")));
  Reload();

  // " G1" with a leading blank is a fourth, distinct key, and slDy text keeps its blanks as well.
  EXPECT_EQ(VL::Groups().PositionOf(L"G1"), 0u);
  EXPECT_EQ(VL::Groups().PositionOf(L" G1"), 3u);
  EXPECT_EQ(VL::GroupAt(3).slDy_, L" g ");
}

TEST_F(ParamTables, RecordsAndFieldsAreFoundAtAnyDepth) {
  // The rem records sit inside part, a and b elements, and R2's remId is inside wrap, yet both
  // records and their fields are found.
  set_["chkRem.xml"] = XmlFile(
      "rems", "<part>" + El("rem", El("remId", "R1") + El("remUser", "TK_R1")) + "</part>" +
                  "<a><b>" +
                  El("rem", "<wrap>" + El("remId", "R2") + "</wrap>" + El("remUser", "TK_R2")) +
                  "</b></a>");
  Reload();

  EXPECT_EQ(VL::Rems().Size(), 2u);
  EXPECT_EQ(VL::RemPosition(L"R2"), 1u);
}
