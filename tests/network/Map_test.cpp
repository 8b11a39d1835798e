/*
 * Tests MAP: the exact exception texts on misuse, walking addresses in order, and counting active
 * nodes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "TestCatalogue.hpp"
#include "network/MAP.hpp"

namespace Velmara {
namespace {

class MapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Velmara::Test::UseTestCatalogue();
    // Addresses are inserted out of order, so the walks below show address order rather than
    // insertion order.
    for (int address : {20, 3, 7}) map_.InsertNew(address, Node(L"K631B5"));
  }
  MAP map_;
};

TEST_F(MapTest, MisuseRaisesTheExactTexts) {
  struct Case {
    const char* text;
    std::function<void(MAP&)> act;
  };
  const Case cases[] = {
      {"Null address in MAP::InsertNew", [](MAP& m) { m.InsertNew(0, Node(L"K631B5")); }},
      {"Already present address in MAP::InsertNew", [](MAP& m) { m.InsertNew(7, Node(L"K632B1")); }},
      {"Not present address in MAP::ErasePresent", [](MAP& m) { m.ErasePresent(8); }},
      {"Not present address in MAP::GetPresent", [](MAP& m) { m.GetPresent(8); }},
      {"Not present address in VL::GetPresent", [](MAP& m) { GetPresent(std::as_const(m), 8); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);

    try {
      c.act(map_);
      ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.text);
    }

    // After each refused call the map is unchanged: three nodes, and address 7 still holds its
    // first model.
    EXPECT_EQ(map_.Size(), 3u);
    EXPECT_EQ(map_.GetPresent(7).Code(), L"K631B5");
  }
}

TEST_F(MapTest, WalksInAddressOrderAndStopsAtTheEnds) {
  struct Case {
    int given, before, after;
  };
  // Rows are {given, before, after}. From 10, the walks reach the neighbours 7 and 20. At 3,
  // AddressBefore stays put, and at 20, AddressAfter does. From 1, both give 3. From 25,
  // AddressBefore gives 20 and AddressAfter returns 25 unchanged.
  const Case cases[] = {{3, 3, 7}, {7, 3, 20}, {20, 7, 20}, {10, 7, 20}, {1, 3, 3}, {25, 20, 25}};

  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(AddressBefore(map_, c.given), c.before);
    EXPECT_EQ(AddressAfter(map_, c.given), c.after);
  }

  EXPECT_EQ(FirstAddress(map_), 3);
  EXPECT_EQ(LastAddress(map_), 20);
}

TEST_F(MapTest, CountsOnlyActiveNodes) {
  NodeOpt off = map_.GetPresent(7).Opt();
  off.act_ = false;

  // GetPresent returns the stored node, so SetOpt changes it; a deactivated node is still present
  // but no longer counted.
  map_.GetPresent(7).SetOpt(off);

  EXPECT_EQ(map_.ActiveCount(), 2u);
  EXPECT_TRUE(map_.IsPresent(20));
  EXPECT_FALSE(map_.IsPresent(8));
}

}  // namespace
}  // namespace Velmara
