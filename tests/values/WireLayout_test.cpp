#include "values/WireLayout.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "values/RTTRXML.hpp"

namespace VL = Velmara;

namespace {

// One of every type, bare and with a range, with bits scattered between the bytes.
struct AllTypes {
  VL::RTP<VL::Temper> temper;
  VL::RTP<VL::TemperDiff> temperDiff;
  VL::RTP<VL::Humidity> humidity;
  VL::RTP<VL::HumidityDiff> humidityDiff;
  VL::RTP<VL::Pressure> pressure;
  VL::RTP<VL::PressureDiff> pressureDiff;
  VL::RTP<VL::Ethylene> ethylene;
  VL::RTP<VL::EthyleneDiff> ethyleneDiff;
  VL::RTP<VL::CharOne> charOne;
  VL::RTP<VL::Delay3> delay3;
  VL::RTP<VL::Dy3> dy3;
  VL::RTP<VL::UInt16Measure> uint16;
  VL::RTP<int> integer;
  VL::RTP<bool> bit;
  std::shared_ptr<VL::RTTRange> tperRange = VL::newRTTRange(L"Tper", {}, {}, {});
  std::shared_ptr<VL::RTTRange> bitRange = VL::newRTTRange(L"Bit", {}, {}, {});
  std::shared_ptr<VL::RTTRange> del3Range = VL::newRTTRange(L"Del3", {}, {}, {});

  // The same bit member is listed several times, so several slots share one type object but each
  // gets its own bit position.
  VL::TypeList List() const {
    return {&temper,
            &bit,
            &temperDiff,
            &humidity,
            &humidityDiff,
            &bit,
            &pressure,
            &pressureDiff,
            &ethylene,
            &ethyleneDiff,
            &charOne,
            &delay3,
            &bit,
            &dy3,
            &uint16,
            &integer,
            tperRange.get(),
            bitRange.get(),
            del3Range.get(),
            &bit,
            &bit,
            &bit,
            &bit,
            &bit,
            &bit};
  }
};

// A type this library does not know: decoded through its own FromBytes and ToDouble.
class ForeignType : public VL::RTTypePure {
 public:
  boost::any NewValue() const override { return 0; }
  std::size_t WireBytes() const override { return 1; }
  std::size_t WireBits() const override { return 2; }
  VL::VUC ToBytes(const boost::any& v) const override {
    const int x = boost::any_cast<int>(v);
    return {static_cast<std::uint8_t>(x >> 2), static_cast<std::uint8_t>(x & 3)};
  }
  // Inverse of ToBytes: for x = 13, ToBytes gives {3, 1} and this rebuilds 3 * 4 + 1 = 13.
  void FromBytes(const VL::VUC& b, boost::any& v) const override { v = b[0] * 4 + b[1]; }
  void WriteText(std::wostream&, const boost::any&) const override {}
  void ReadText(std::wistream&, boost::any&) const override {}
  double ToDouble(const boost::any& v) const override { return boost::any_cast<int>(v); }
};

VL::VUC Pattern(int which, std::size_t size) {
  VL::VUC image(size);
  // Seeded with the case number, so each random image is the same on every run; the fixed cases
  // below never draw from it.
  std::mt19937 rng(static_cast<unsigned>(which));
  for (std::size_t i = 0; i < size; ++i) {
    switch (which) {
      case 0:
        image[i] = 0x00;
        break;
      case 1:
        image[i] = 0xFF;
        break;
      case 2:
        image[i] = (i % 2) ? 0x00 : 0x80;
        break;  // sign bits set, low bytes clear
      case 3:
        image[i] = (i % 2) ? 0xAA : 0x55;
        break;
      case 4:
        image[i] = 0xF7;
        break;  // near the Temper wrap point
      default:
        image[i] = static_cast<std::uint8_t>(rng());
        break;
    }
  }
  return image;
}

}  // namespace

TEST(WireLayout, KindsAndOffsetsFollowTheImageLayout) {
  const VL::RTP<VL::Temper> temper;
  const VL::RTP<bool> bit;
  const VL::RTP<VL::Dy3> dy3;
  const auto hmtyD = VL::newRTTRange(L"HmtyD", {}, {}, {});

  // Byte-wide entries take offsets in list order (Temper 2 bytes, Dy3 3, HmtyD 2), while bits are
  // packed together after all the bytes, whatever their place in the list.
  const auto slots = VL::ImageLayout({&temper, &bit, &dy3, &bit, hmtyD.get()});

  ASSERT_EQ(slots.size(), 5u);
  EXPECT_EQ(slots[0].kind, VL::WireKind::Temper);
  EXPECT_EQ(slots[0].byteOffset, 0u);
  EXPECT_EQ(slots[1].kind, VL::WireKind::Bit);
  EXPECT_EQ(slots[1].bitPosition, 7u * 8);  // bit 0 of byte 7, after 2 + 3 + 2 bytes
  EXPECT_EQ(slots[2].kind, VL::WireKind::U24);
  EXPECT_EQ(slots[2].byteOffset, 2u);
  EXPECT_EQ(slots[3].bitPosition, 7u * 8 + 1);
  EXPECT_EQ(slots[4].kind, VL::WireKind::SignedTenths);
  EXPECT_EQ(slots[4].byteOffset, 5u);
}

TEST(WireLayout, DecodeDoubleEqualsFromVUCThenToDouble) {
  const AllTypes all;
  const ForeignType foreign;
  VL::TypeList types = all.List();
  // Placed among the known types so that every later slot's offset has to allow for its one byte
  // and two bits.
  types.insert(types.begin() + 3, &foreign);
  const auto slots = VL::ImageLayout(types);
  const std::size_t size = VL::ImageSize(types);

  // Cases 0 to 4 are the fixed fills in Pattern; 5 to 11 are random images.
  for (int which = 0; which < 12; ++which) {
    SCOPED_TRACE(which);
    const VL::VUC image = Pattern(which, size);
    VL::InstrPars values;

    VL::FromVUC(types, values, image);

    for (std::size_t j = 0; j < types.size(); ++j) {
      // Exact equality: the direct decode must match the full decode bit for bit, not just
      // approximately.
      ASSERT_EQ(VL::DecodeDouble(slots[j], image.data()), types[j]->ToDouble(values[j]))
          << "entry " << j;
    }
  }
}

TEST(WireLayout, UnknownTypeIsKindOther) {
  const ForeignType foreign;

  EXPECT_EQ(VL::KindOf(foreign), VL::WireKind::Other);
  // A null entry in the list is refused with std::logic_error rather than laid out.
  EXPECT_THROW(VL::ImageLayout({nullptr}), std::logic_error);
}
