/*
 * Lays values out as an instrument image and reads them back: every type's whole bytes come first
 * in list order, then all types' bits packed into a trailing bit area, lowest bit first within
 * each byte. MeasureAreas sums both areas and rejects a null type. The decoder and the encoder
 * each walk the list with a byte cursor and a bit cursor, and both cursors must end exactly at the
 * two area sizes.
 */
#include "values/Image.hpp"

#include <algorithm>
#include <stdexcept>

namespace Velmara {

namespace {

constexpr const char* kFromVUCError = "In VL::FromVUC(InstrPars& iP,const VUC& v)";
constexpr const char* kToVUCError = "In VL::ToVUC(const InstrPars& iP)";

struct Areas {
  std::size_t bytes = 0;
  std::size_t bits = 0;
  // Bits round up to whole bytes: 3 value bytes plus 9 bits give 3 + 2 = 5.
  std::size_t Size() const { return bytes + (bits + 7) / 8; }
};

Areas MeasureAreas(const TypeList& types, const char* error) {
  Areas a;
  for (const RTTypePure* t : types) {
    if (t == nullptr) throw std::logic_error(error);
    a.bytes += t->WireBytes();
    a.bits += t->WireBits();
  }
  return a;
}

}  // namespace

std::size_t ImageSize(const TypeList& types) {
  return MeasureAreas(types, "In VL::ImageSize(const TypeList& types)").Size();
}

void FromVUC(const TypeList& types, InstrPars& values, const VUC& image) {
  const Areas areas = MeasureAreas(types, kFromVUCError);
  if (image.size() != areas.Size()) throw std::range_error(kFromVUCError);

  // Decoded into a fresh list and swapped in only at the end, so a throw from any type leaves
  // values untouched.
  InstrPars decoded(types.size());
  std::size_t byteCursor = 0;
  std::size_t bitCursor = 0;
  for (std::size_t j = 0; j < types.size(); ++j) {
    const RTTypePure& type = *types[j];
    const std::size_t n = type.WireBytes();
    const std::size_t m = type.WireBits();
    if (byteCursor + n > areas.bytes || bitCursor + m > areas.bits)
      throw std::logic_error(kFromVUCError);
    VUC buffer(n + (m + 7) / 8, 0);
    std::copy(image.begin() + static_cast<std::ptrdiff_t>(byteCursor),
              image.begin() + static_cast<std::ptrdiff_t>(byteCursor + n), buffer.begin());
    byteCursor += n;
    for (std::size_t k = 0; k < m; ++k, ++bitCursor) {
      // Image bit i sits in byte areas.bytes + i/8 at position i%8, so bit 10 is bit 2 of the
      // second bit-area byte; here it is repacked from bit 0 after the type's own bytes.
      const std::uint8_t areaByte = image[areas.bytes + bitCursor / 8];
      if ((areaByte >> (bitCursor % 8)) & 1U)
        buffer[n + k / 8] = static_cast<std::uint8_t>(buffer[n + k / 8] | (1U << (k % 8)));
    }
    type.FromBytes(buffer, decoded[j]);
  }
  if (byteCursor != areas.bytes || bitCursor != areas.bits) throw std::logic_error(kFromVUCError);
  values.swap(decoded);
}

VUC ToVUC(const TypeList& types, const InstrPars& values) {
  const Areas areas = MeasureAreas(types, kToVUCError);
  if (values.size() != types.size()) throw std::logic_error(kToVUCError);

  VUC image;
  image.reserve(areas.Size());
  std::vector<bool> bits;
  for (std::size_t j = 0; j < types.size(); ++j) {
    const RTTypePure& type = *types[j];
    const std::size_t n = type.WireBytes();
    const std::size_t m = type.WireBits();
    const VUC buffer = type.ToBytes(values[j]);
    if (buffer.size() < n + (m + 7) / 8) throw std::logic_error(kToVUCError);
    image.insert(image.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t k = 0; k < m; ++k) bits.push_back((buffer[n + k / 8] >> (k % 8)) & 1U);
  }
  if (image.size() != areas.bytes || bits.size() != areas.bits) throw std::logic_error(kToVUCError);

  // The padding bytes start at zero, so only set bits need writing and the unused high bits of the
  // last byte stay cleared.
  image.resize(areas.Size(), 0);
  for (std::size_t i = 0; i < bits.size(); ++i) {
    if (bits[i])
      image[areas.bytes + i / 8] =
          static_cast<std::uint8_t>(image[areas.bytes + i / 8] | (1U << (i % 8)));
  }
  return image;
}

}  // namespace Velmara
