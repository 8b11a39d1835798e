/*
 * Checks the Intel HEX record type in both directions, along with the parity helpers used on the
 * serial line. A record built from length, address, type and data must render as ':' plus
 * upper-case hex with a two's-complement checksum, and it must parse back to the same fields. Bad
 * field values throw BadHexRec carrying a code for the first bad field, while bad text only yields
 * a record whose valid() is false. AddParity and StripParity map between plain characters and wire
 * bytes; a byte with wrong parity strips to zero, which Parse then refuses.
 */
#include <gtest/gtest.h>

#include "serial/BadHexRec.hpp"
#include "serial/HexRec.hpp"
#include "serial/Parity.hpp"

namespace IH = Velmara::IntelHex;

namespace {

struct BuildCase {
  int length, address, type;
  std::vector<std::uint8_t> data;
  const char* text;
};

class HexRecBuild : public ::testing::TestWithParam<BuildCase> {};

// Worked checksum for ':0018018265': 00+18+01+82 = 9B, and 100-9B = 65. The built text is parsed
// again so every field is shown to survive the round trip.
TEST_P(HexRecBuild, GivesZeroPaddedUpperCaseTextWithChecksum) {
  const auto& c = GetParam();

  const IH::HexRec rec(c.length, c.address, c.type, c.data);

  EXPECT_TRUE(rec.valid());
  EXPECT_EQ(rec.text(), c.text);
  const IH::HexRec back = IH::HexRec::Parse(rec.text());
  EXPECT_TRUE(back.valid());
  EXPECT_EQ(back.data(), c.data);
  EXPECT_EQ(back.address(), c.address);
  EXPECT_EQ(back.type(), c.type);
}

INSTANTIATE_TEST_SUITE_P(
    Records, HexRecBuild,
    ::testing::Values(BuildCase{2, 0x1801, 0x84, {0x00, 0x0F}, ":02180184000F52"},
                      BuildCase{0, 0x1801, 0x82, {}, ":0018018265"},
                      BuildCase{0, 0x1805, 0x8B, {}, ":0018058B58"},
                      BuildCase{1, 0x0001, 0x00, {0x0A}, ":010001000AF4"},
                      BuildCase{16, 0xFFF0, 0xFF, std::vector<std::uint8_t>(16, 0xFF), ":10FFF0FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF12"}));

TEST(HexRec, BuildingOutOfRangeThrowsTheCodeOfTheFirstBadField) {
  struct Case {
    int length, address, type;
    std::size_t dataSize;
    int code;
  };
  // Codes are 1 for length, 2 for address and 3 for type. Length must be 0 to 16 and match the
  // data size, and address 0xFFFF fails with two bytes because the data would run past the last
  // address. The last case has all three fields bad, so it shows that length is judged first.
  const Case cases[] = {
      {17, 0, 0, 17, 1}, {2, 0, 0, 1, 1},      {2, -1, 0, 2, 2},     {2, 0x10000, 0, 2, 2},
      {2, 0xFFFF, 0, 2, 2}, {0, 0, 256, 0, 3}, {0, 0, -1, 0, 3},     {17, -1, 999, 17, 1},
  };
  for (const auto& c : cases) {
    // code starts at 0 and is set only in the catch, so a construction that does not throw fails
    // the comparison.
    int code = 0;

    try {
      IH::HexRec(c.length, c.address, c.type, std::vector<std::uint8_t>(c.dataSize));
    } catch (const IH::BadHexRec& e) {
      code = e.code();
    }

    EXPECT_EQ(code, c.code) << c.length << " " << c.address << " " << c.type;
  }
}

TEST(HexRec, ParsingAcceptsOnlyCompleteUpperCaseRecordsWithRightSum) {
  struct Case {
    std::string text;
    bool valid;
  };
  // The NUL case is split into two literals so that '1' is not read as part of the escape, and its
  // explicit length of 15 keeps the characters after the NUL. The last-address case sums
  // 01+FF+FF+00+AA = 2A9, and 100-A9 = 57.
  const Case cases[] = {
      {":02180184000F52", true},
      {"  :02 1801 84 000F 52\r\n", true},   // blanks before any character are skipped
      {":02180184000F52FFFF", true},         // what follows the checksum is not read
      {":02180184000f52", false},            // lower case
      {":02180184000F", false},              // checksum missing
      {":02180184000F53", false},            // wrong sum
      {"02180184000F52", false},             // no start character
      {":1118018400000000000000000000000000000000000000", false},  // length 17
      {":0218018400", false},                // data missing
      {":01FFFF00AA57", true},               // the last address
      {":02FFFF00AABB9B", false},            // data running past the last address
      {"", false},
      {std::string(":0218\0" "184000F52", 15), false},  // a character whose parity was wrong
  };
  for (const auto& c : cases) {
    const IH::HexRec rec = IH::HexRec::Parse(c.text);

    EXPECT_EQ(rec.valid(), c.valid) << c.text;
  }
}

TEST(HexRec, ParsedRecordHoldsItsFields) {
  const IH::HexRec rec = IH::HexRec::Parse(":0318078400ABCDE2");

  ASSERT_TRUE(rec.valid());
  EXPECT_EQ(rec.length(), 3);
  EXPECT_EQ(rec.address(), 0x1807);
  EXPECT_EQ(rec.type(), 0x84);
  EXPECT_EQ(rec.data(), (std::vector<std::uint8_t>{0x00, 0xAB, 0xCD}));
}

TEST(Parity, AddSetsBitSevenForOddOnesAndStripRejectsWrongParity) {
  struct Case {
    std::uint8_t plain, wire;
  };
  // A wire byte has bit 7 set exactly when the low seven bits hold an odd count of ones: '1'
  // (0x31, three ones) becomes 0xB1, while ':' (0x3A, four ones) stays 0x3A. Input bit 7 is
  // ignored, and stripping a byte whose parity is wrong gives 0.
  const Case cases[] = {{':', 0x3A}, {'0', 0x30}, {'1', 0xB1}, {'A', 0x41}, {'C', 0xC3}, {'F', 0xC6}, {0x7F, 0xFF}};
  for (const auto& c : cases) {
    EXPECT_EQ(IH::AddParity(c.plain), c.wire) << int(c.plain);
    EXPECT_EQ(IH::AddParity(static_cast<std::uint8_t>(c.plain | 0x80)), c.wire) << int(c.plain);
    EXPECT_EQ(IH::StripParity(c.wire), c.plain) << int(c.plain);
    EXPECT_EQ(IH::StripParity(static_cast<std::uint8_t>(c.wire ^ 0x80)), 0) << int(c.plain);
  }
}

TEST(Parity, StringsRoundTripAndAWrongCharacterNeverMatches) {
  const std::string text = ":0018018265";

  std::string wire = IH::AddParity(text);
  const std::string back = IH::StripParity(wire);
  // Flipping bit 7 of one character breaks its parity, so it strips to NUL and the record no
  // longer parses.
  wire[5] = static_cast<char>(wire[5] ^ 0x80);

  EXPECT_EQ(back, text);
  EXPECT_NE(IH::StripParity(wire), text);
  EXPECT_FALSE(IH::HexRec::Parse(IH::StripParity(wire)).valid());
}

}  // namespace
