#pragma once
// Where each entry of a type list lies in an image, and its double read straight from
// the image bytes: the history reader decodes thousands of lines without boost::any.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "values/Image.hpp"

namespace Velmara {

// How an entry's bytes give its double.
enum class WireKind : std::uint8_t {
  Temper,          // Temper
  SignedTenths,    // TemperDiff, HumidityDiff, PressureDiff, EthyleneDiff
  UnsignedTenths,  // Humidity, Pressure, Ethylene
  UInt16,          // UInt16Measure
  UChar,           // CharOne
  U24,             // Delay3, Dy3
  Int32,           // int, least significant byte first
  Bit,             // bool
  Other,           // a type of another library: decoded through the type itself
};

struct WireSlot {
  WireKind kind = WireKind::Other;
  std::size_t byteOffset = 0;   // first byte of the entry in the image
  std::size_t bitPosition = 0;  // first bit, counted from bit 0 of image byte 0
  const RTTypePure* type = nullptr;
};

// The kind of a value type of this library (with or without a range), else Other.
WireKind KindOf(const RTTypePure& type);

// One slot per entry, in list order. Throws std::logic_error on a null type.
std::vector<WireSlot> ImageLayout(const TypeList& types);

// The entry's ToDouble, read from an image of ImageSize(types) bytes (not checked here).
// Gives exactly what FromVUC followed by the type's ToDouble gives.
double DecodeDouble(const WireSlot& slot, const std::uint8_t* image);

}  // namespace Velmara
