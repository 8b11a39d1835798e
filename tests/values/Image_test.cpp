/*
 * Tests how ImageSize, ToVUC and FromVUC pack a list of typed values into one byte vector and
 * back: whole-byte entries in list order, then every bit entry packed into trailing bytes, lowest
 * bit first. Also covers the errors for a wrong image length, a type whose sizes change between
 * calls, mismatched counts and a value of the wrong class.
 */
#include "values/Image.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "values/RTP.hpp"
#include "values/ValueBytes.hpp"

namespace VL = Velmara;

namespace {

const VL::RTP<VL::Temper> kTemper;
const VL::RTP<bool> kBit;
const VL::RTP<VL::Delay3> kDelay3;
const VL::RTP<VL::CharOne> kCharOne;

// Answers 2 bytes and 1 bit the first time it is asked, 1 byte and no bit afterwards:
// a type that is not consistent with itself.
class FickleType : public VL::RTTypePure {
 public:
  boost::any NewValue() const override { return 0; }
  std::size_t WireBytes() const override { return bytesAsked_++ == 0 ? 2 : 1; }
  std::size_t WireBits() const override { return bitsAsked_++ == 0 ? 1 : 0; }
  VL::VUC ToBytes(const boost::any&) const override { return VL::VUC(4, 0); }
  void FromBytes(const VL::VUC&, boost::any& value) const override { value = 0; }
  void WriteText(std::wostream&, const boost::any&) const override {}
  void ReadText(std::wistream&, boost::any&) const override {}
  double ToDouble(const boost::any&) const override { return 0; }

 private:
  // Mutable so the const size queries can count how often they are asked.
  mutable int bytesAsked_ = 0;
  mutable int bitsAsked_ = 0;
};

}  // namespace

TEST(Image, SizeIsBytesPlusBitsRoundedUp) {
  const VL::TypeList nineBits(9, &kBit);

  // Two Tempers give 2 + 2 bytes and the lone bit rounds up to one byte: 5.
  EXPECT_EQ(VL::ImageSize({&kTemper, &kBit, &kTemper}), 5u);
  // Nine bits fill one byte and spill one bit into a second.
  EXPECT_EQ(VL::ImageSize(nineBits), 2u);
  EXPECT_EQ(VL::ImageSize({&kDelay3, &kCharOne}), 4u);
  EXPECT_EQ(VL::ImageSize({}), 0u);
}

TEST(Image, BytesFollowListOrderAndBitsGoLast) {
  const VL::TypeList types{&kTemper, &kBit, &kTemper};
  const VL::InstrPars values{VL::Temper(0.0), true, VL::Temper(-55.1)};

  const VL::VUC image = VL::ToVUC(types, values);

  // Temper 0 is code 0x0226 and -55.1 is 0xFFFF; the bit, although second in the list, lands in
  // the final byte as 0x01.
  EXPECT_EQ(image, (VL::VUC{0x02, 0x26, 0xFF, 0xFF, 0x01}));
}

TEST(Image, NinthBitIsBitZeroOfTheSecondBitByte) {
  const VL::TypeList types(9, &kBit);
  VL::InstrPars values(9, false);
  values[8] = true;
  values[1] = true;

  const VL::VUC image = VL::ToVUC(types, values);
  VL::InstrPars decoded;
  VL::FromVUC(types, decoded, image);

  // Entry 1 sets bit 1 of the first bit byte (0x02) and entry 8 sets bit 0 of the second (0x01).
  EXPECT_EQ(image, (VL::VUC{0x02, 0x01}));
  ASSERT_EQ(decoded.size(), 9u);
  EXPECT_TRUE(boost::any_cast<bool>(decoded[8]));
  EXPECT_TRUE(boost::any_cast<bool>(decoded[1]));
  EXPECT_FALSE(boost::any_cast<bool>(decoded[0]));
}

TEST(Image, FromVUCDecodesEachEntry) {
  const VL::TypeList types{&kTemper, &kBit, &kDelay3, &kBit, &kCharOne};
  // 0x02FD decodes to 21.5, 0x015FCD to 90061 and 0x2C to 44; the last byte 0x02 has bit 0 clear
  // for the first Bit entry and bit 1 set for the second.
  const VL::VUC image{0x02, 0xFD, 0x01, 0x5F, 0xCD, 0x2C, 0x02};
  VL::InstrPars values;

  VL::FromVUC(types, values, image);

  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(boost::any_cast<VL::Temper>(values[0]).Value(), 21.5);
  EXPECT_FALSE(boost::any_cast<bool>(values[1]));
  EXPECT_EQ(boost::any_cast<VL::Delay3>(values[2]).Value(), 90061u);
  EXPECT_TRUE(boost::any_cast<bool>(values[3]));
  EXPECT_EQ(boost::any_cast<VL::CharOne>(values[4]).Value(), 44u);
}

TEST(Image, RoundTripClearsUnusedHighBits) {
  const VL::TypeList types{&kTemper, &kBit, &kBit, &kBit};
  const VL::VUC image{0x12, 0x34, 0xFD};  // bits 3..7 of the last byte are not entries
  VL::InstrPars values;

  VL::FromVUC(types, values, image);
  const VL::VUC again = VL::ToVUC(types, values);

  // 0xFD keeps only bits 0 to 2 (1, 0, 1), so the bits are rebuilt as 0x05.
  EXPECT_EQ(again, (VL::VUC{0x12, 0x34, 0x05}));
}

TEST(Image, WrongImageSizeIsARangeErrorAndKeepsTheValues) {
  const VL::TypeList types{&kTemper, &kBit, &kTemper};
  VL::InstrPars values{VL::Temper(20.0), true, VL::Temper(30.0)};
  const VL::VUC shortImage{0x00, 0x00, 0x00, 0x00};

  try {
    // Four bytes against the 5 the types need.
    VL::FromVUC(types, values, shortImage);
    FAIL() << "no exception";
  } catch (const std::range_error& e) {
    EXPECT_STREQ(e.what(), "In VL::FromVUC(InstrPars& iP,const VUC& v)");
  }

  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(boost::any_cast<VL::Temper>(values[0]), VL::Temper(20.0));
  EXPECT_TRUE(boost::any_cast<bool>(values[1]));
  EXPECT_EQ(boost::any_cast<VL::Temper>(values[2]), VL::Temper(30.0));
}

TEST(Image, InconsistentTypeIsALogicErrorInFromVUC) {
  const FickleType fickle;
  const VL::VUC image(3, 0);  // 2 bytes and 1 bit as first answered
  VL::InstrPars values;

  try {
    // The 3-byte image fits only FickleType's first answer; the later answers disagree, and the
    // test expects a logic_error with nothing added to values.
    VL::FromVUC({&fickle}, values, image);
    FAIL() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "In VL::FromVUC(InstrPars& iP,const VUC& v)");
  }
  EXPECT_TRUE(values.empty());
}

TEST(Image, ToVUCRefusesMismatchedCounts) {
  const FickleType fickle;
  const VL::InstrPars tooFew{VL::Temper(0.0)};

  // In the first call ToBytes hands back 4 bytes for a type that declares at most 2; in the
  // second, two types get one value.
  EXPECT_THROW(VL::ToVUC({&fickle}, {0}), std::logic_error);
  EXPECT_THROW(VL::ToVUC({&kTemper, &kBit}, tooFew), std::logic_error);
}

TEST(Image, ValueOfTheWrongClassIsABadCast) {
  const VL::InstrPars values{VL::Humidity(10.0)};

  EXPECT_THROW(VL::ToVUC({&kTemper}, values), boost::bad_any_cast);
}
