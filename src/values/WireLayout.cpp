#include "values/WireLayout.hpp"

#include <stdexcept>

#include "values/RTTRXML.hpp"
#include "values/WireMath.hpp"

namespace Velmara {

namespace {

template <class T>
bool Is(const RTTypePure& type) {
  return dynamic_cast<const RTP<T>*>(&type) != nullptr ||
         dynamic_cast<const RTTRXML<T>*>(&type) != nullptr;
}

}  // namespace

WireKind KindOf(const RTTypePure& type) {
  if (Is<Temper>(type)) return WireKind::Temper;
  if (Is<TemperDiff>(type) || Is<HumidityDiff>(type) || Is<PressureDiff>(type) ||
      Is<EthyleneDiff>(type))
    return WireKind::SignedTenths;
  if (Is<Humidity>(type) || Is<Pressure>(type) || Is<Ethylene>(type))
    return WireKind::UnsignedTenths;
  if (Is<UInt16Measure>(type)) return WireKind::UInt16;
  if (Is<CharOne>(type)) return WireKind::UChar;
  if (Is<Delay3>(type) || Is<Dy3>(type)) return WireKind::U24;
  if (Is<int>(type)) return WireKind::Int32;
  if (Is<bool>(type)) return WireKind::Bit;
  return WireKind::Other;
}

std::vector<WireSlot> ImageLayout(const TypeList& types) {
  std::size_t byteArea = 0;
  for (const RTTypePure* t : types) {
    // The null check runs in the first pass, which also sums the byte area, so the throw comes
    // before any slot is built.
    if (t == nullptr) throw std::logic_error("In VL::ImageLayout(const TypeList& types)");
    byteArea += t->WireBytes();
  }
  std::vector<WireSlot> slots;
  slots.reserve(types.size());
  std::size_t byteCursor = 0;
  // Bits start after the whole byte area. For Temper, bool, int, bool the bytes total 6, so the
  // bools lie at bits 48 and 49 and the int starts at byte 2.
  std::size_t bitCursor = byteArea * 8;
  for (const RTTypePure* t : types) {
    slots.push_back({KindOf(*t), byteCursor, bitCursor, t});
    byteCursor += t->WireBytes();
    bitCursor += t->WireBits();
  }
  return slots;
}

double DecodeDouble(const WireSlot& slot, const std::uint8_t* image) {
  const std::uint8_t* p = image + slot.byteOffset;
  switch (slot.kind) {
    case WireKind::Temper:
      return WireMath::TemperFromRaw(WireMath::Be16(p));
    case WireKind::SignedTenths:
      return WireMath::SignedTenthsFromRaw(WireMath::Be16(p));
    case WireKind::UnsignedTenths:
      return WireMath::UnsignedTenthsFromRaw(WireMath::Be16(p));
    case WireKind::UInt16:
      return WireMath::Be16(p);
    case WireKind::UChar:
      return p[0];
    case WireKind::U24:
      return WireMath::Be24(p);
    case WireKind::Int32:
      return WireMath::Le32(p);
    case WireKind::Bit:
      // Bits count from the least significant bit of each byte, so bit 49 is bit 1 of image byte
      // 6.
      return (image[slot.bitPosition / 8] >> (slot.bitPosition % 8)) & 1U;
    case WireKind::Other:
      break;
  }
  // Rebuild the entry's own buffer as FromVUC does.
  const std::size_t n = slot.type->WireBytes();
  const std::size_t m = slot.type->WireBits();
  VUC buffer(p, p + n);
  // The entry's bits follow its bytes, least significant first, in (m + 7) / 8 zero-filled bytes;
  // only the set bits are then ORed in.
  buffer.resize(n + (m + 7) / 8, 0);
  for (std::size_t k = 0; k < m; ++k) {
    const std::size_t bit = slot.bitPosition + k;
    if ((image[bit / 8] >> (bit % 8)) & 1U)
      buffer[n + k / 8] = static_cast<std::uint8_t>(buffer[n + k / 8] | (1U << (k % 8)));
  }
  boost::any value;
  slot.type->FromBytes(buffer, value);
  return slot.type->ToDouble(value);
}

}  // namespace Velmara
