#pragma once
// What RTP<T> needs to know of each value type: own bytes, wire layout, text and double.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>

#include "values/ValueClasses.hpp"
#include "values/WireMath.hpp"

namespace Velmara {

// The value classes: their own bytes are their wire bytes, text goes through Value().
template <class T>
struct ValueTraits {
  static constexpr std::size_t kOwnBytes = T::kBytes;
  static constexpr std::size_t kWireBytes = T::kBytes;
  static constexpr std::size_t kWireBits = 0;

  static void Load(const std::uint8_t* bytes, T& value) {
    typename T::ByteArray a;
    for (std::size_t i = 0; i < kOwnBytes; ++i) a[i] = bytes[i];
    value.SetBytes(a);
  }
  static void Store(const T& value, std::uint8_t* bytes) {
    for (std::size_t i = 0; i < kOwnBytes; ++i) bytes[i] = value.Bytes()[i];
  }
  static double ToDouble(const T& value) { return static_cast<double>(value.Value()); }
  static void Write(std::wostream& out, const T& value) { out << value.Value(); }
  // False, with the stream's failbit set, when nothing readable was there.
  static bool Read(std::wistream& in, T& value) {
    typename T::TextInput x{};
    if (!(in >> x)) return false;
    value = T(x);
    return true;
  }
};

// A bit in the image; a byte 0 or 1 in its own buffer.
template <>
struct ValueTraits<bool> {
  static constexpr std::size_t kOwnBytes = 1;
  static constexpr std::size_t kWireBytes = 0;
  static constexpr std::size_t kWireBits = 1;

  static void Load(const std::uint8_t* bytes, bool& value) { value = bytes[0] != 0; }
  static void Store(bool value, std::uint8_t* bytes) { bytes[0] = value ? 1 : 0; }
  static double ToDouble(bool value) { return value ? 1.0 : 0.0; }
  static void Write(std::wostream& out, bool value) { out << (value ? L'1' : L'0'); }
  static bool Read(std::wistream& in, bool& value) {
    long long x = 0;
    if (!(in >> x)) return false;
    if (x != 0 && x != 1) {
      in.setstate(std::ios_base::failbit);
      return false;
    }
    value = x == 1;
    return true;
  }
};

// Signed 32-bit, least significant byte first.
template <>
struct ValueTraits<int> {
  static constexpr std::size_t kOwnBytes = 4;
  static constexpr std::size_t kWireBytes = 4;
  static constexpr std::size_t kWireBits = 0;

  static void Load(const std::uint8_t* bytes, int& value) { value = WireMath::Le32(bytes); }
  static void Store(int value, std::uint8_t* bytes) {
    auto u = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i, u >>= 8) bytes[i] = static_cast<std::uint8_t>(u & 0xFF);
  }
  static double ToDouble(int value) { return value; }
  static void Write(std::wostream& out, int value) { out << value; }
  static bool Read(std::wistream& in, int& value) {
    int x = 0;
    if (!(in >> x)) return false;
    value = x;
    return true;
  }
};

}  // namespace Velmara
