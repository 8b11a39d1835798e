/*
 * Tests the instrument-model tables built from the loaded catalogue. A model's parameters and
 * alarm texts come from link records: parameters are kept in each model's link order, and each
 * parameter definition is shared between models. Alarm codes index the alarm links, and any other
 * code gives the model's default alarm. Parameter lists can be split into readings and settings,
 * and converted to and from a byte image.
 */
#include "catalogue/InstrTables.hpp"

#include <gtest/gtest.h>

#include "LoadedCatalogue.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/ParamLists.hpp"

namespace VL = Velmara;

namespace {

class InstrTables : public VL::Test::LoadedCatalogue {};

// Reduces a parameter list to its ParID values, so lists can be compared by id.
std::vector<std::wstring> Ids(const VL::ParList& list) {
  std::vector<std::wstring> ids;
  for (const auto& p : list) ids.push_back(p->ParID());
  return ids;
}

}  // namespace

TEST_F(InstrTables, AlarmCodesIndexTheLinksAndOthersGiveTheDefault) {
  const auto model = VL::InstrByCode(L"K634B1");
  // Codes 0 to 2 pick K634B1's three alarm links. Code 3 is one past them and -1 is negative, so
  // both give the alarmDefault text.
  const struct {
    int code;
    const wchar_t* text;
  } cases[] = {
      {0, L"EN TK_AL2"},   {1, L"EN TK_AL0"},    {2, L"EN TK_AL1"},  // link order, not file order
      {3, L"EN TK_ALDEF"}, {-1, L"EN TK_ALDEF"},
  };

  for (const auto& c : cases) EXPECT_EQ(model->AlarmText(c.code), c.text) << c.code;
}

TEST_F(InstrTables, ModelWithoutLinksHasNoParametersAndOnlyTheDefaultAlarm) {
  const auto model = VL::InstrByCode(L"K635B1");

  EXPECT_TRUE(model->Params().empty());
  EXPECT_EQ(model->AlarmText(0), L"EN TK_ALDEF");
}

TEST_F(InstrTables, InterleavedLinksKeepEachModelsFileOrder) {
  EXPECT_EQ(Ids(VL::InstrByCode(L"K634B1")->Params()),
            (std::vector<std::wstring>{L"P_UCHR", L"P_T", L"P_BIT"}));
  EXPECT_EQ(Ids(VL::InstrByCode(L"K633B1")->Params()),
            (std::vector<std::wstring>{L"P_TD", L"P_T"}));
}

TEST_F(InstrTables, ModelsShareOneDefinitionPerParameter) {
  const auto a = VL::InstrByCode(L"K634B1")->Params();
  const auto b = VL::InstrByCode(L"K633B1")->Params();

  // Element 1 of each list is P_T. Comparing the elements themselves, and not their ids, shows
  // that both models hold the same definition.
  EXPECT_EQ(a[1], b[1]);
}

TEST_F(InstrTables, CodesVersionDataAndUnknownCode) {
  const VL::InstrRec& rec = VL::InstrAt(VL::InstrPosition(L"K633B1"));

  EXPECT_EQ(VL::InstrCodes(), (std::vector<std::wstring>{L"K631B5", L"K632B1", L"K633B1", L"K634B1", L"K635B1"}));
  EXPECT_EQ(rec.s_ + L"/" + rec.ver_, L"K6/1");
  EXPECT_EQ(rec.rev_, 3);
  EXPECT_EQ(VL::InstrByCode(L"K633B1")->Code(), L"K633B1");
  // Model codes are matched case-sensitively, so the lower-case code throws.
  EXPECT_THROW(VL::InstrByCode(L"k633b1"), VL::InstrBadRef);
}

TEST_F(InstrTables, ReadingsAndSettingsAreSplitByFlagInListOrder) {
  const auto params = VL::InstrByCode(L"K634B1")->Params();

  // P_UCHR is flagged both as a reading and as a setting, so it appears in both lists. P_T is only
  // a reading and P_BIT only a setting.
  EXPECT_EQ(Ids(VL::ReadingParams(params)), (std::vector<std::wstring>{L"P_UCHR", L"P_T"}));
  EXPECT_EQ(Ids(VL::SettingParams(params)), (std::vector<std::wstring>{L"P_UCHR", L"P_BIT"}));
}

TEST_F(InstrTables, ImageOfAParameterListFollowsItsValueTypes) {
  const auto params = VL::InstrByCode(L"K634B1")->Params();  // UChr, Tper, Bit
  // The three parameters take four bytes in all. The image survives a round trip through FromVUC
  // and ToVUC, and a three-byte image is too short, so FromVUC throws range_error.
  const VL::VUC image{0x2A, 0x01, 0x02, 0x01};
  VL::InstrPars values;

  VL::FromVUC(params, values, image);

  EXPECT_EQ(VL::ImageSize(params), 4u);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(VL::ToVUC(params, values), image);
  EXPECT_THROW(VL::FromVUC(params, values, VL::VUC{1, 2, 3}), std::range_error);
}
