/*
 * Tests KeyedTable, which stores records at given positions under string keys and remembers a
 * position for each key. It covers how repeated keys are reported and stored, and which exceptions
 * unknown keys and positions raise.
 */
#include "catalogue/KeyedTable.hpp"

#include <gtest/gtest.h>

#include "catalogue/CatalogueErrors.hpp"

namespace VL = Velmara;

// Each occurrence after a key's first is listed in the order met: three G1 keys list G1 twice, and
// B, A, A, B lists A then B. Keys that differ only in blanks are distinct.
TEST(KeyedTable, RepetitionTextListsRepeatedKeysInOrderMet) {
  const struct {
    std::vector<std::wstring> keys;
    std::wstring text;
  } cases[] = {
      {{L"G1", L"G2", L"G3"}, L""},
      {{L"G1", L"G1", L"G1"}, L"'G1','G1'"},
      {{L"B", L"A", L"A", L"B"}, L"'A','B'"},
      {{L"x", L" x", L"x "}, L""},
  };

  for (const auto& c : cases) {
    VL::KeyedTable<int, VL::GroupBadRef> table;
    for (std::size_t i = 0; i < c.keys.size(); ++i) table.Store(i, c.keys[i], static_cast<int>(i));

    EXPECT_EQ(table.RepetitionText(), c.text);
  }
}

TEST(KeyedTable, RepeatedKeyKeepsTheFirstPositionAndStoresTheLaterRecord) {
  VL::KeyedTable<int, VL::RemBadRef> table;
  table.Resize(2);

  EXPECT_TRUE(table.Store(0, L"R", 10));
  EXPECT_FALSE(table.Store(1, L"R", 20));

  EXPECT_EQ(table.PositionOf(L"R"), 0u);
  EXPECT_EQ(table.At(1), 20);
  EXPECT_THROW(table.PositionOf(L"r"), VL::RemBadRef);
  EXPECT_THROW(table.At(2), std::out_of_range);
}
