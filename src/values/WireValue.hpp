#pragma once
// Storage shared by the value classes: the value's wire bytes, most significant first.

#include <array>
#include <cstddef>
#include <cstdint>

namespace Velmara {

// Self is the value class, so that only values of the same class compare equal.
template <class Self, std::size_t N>
class WireValue {
 public:
  static constexpr std::size_t kBytes = N;
  using ByteArray = std::array<std::uint8_t, N>;

  const ByteArray& Bytes() const { return bytes_; }
  void SetBytes(const ByteArray& bytes) { bytes_ = bytes; }
  // The bytes read as one big-endian unsigned number.
  std::uint32_t Raw() const {
    std::uint32_t raw = 0;
    for (std::uint8_t b : bytes_) raw = (raw << 8) | b;
    return raw;
  }

  static Self FromRaw(std::uint32_t raw) {
    Self value;
    value.SetRaw(raw);
    return value;
  }

  friend bool operator==(const Self& a, const Self& b) { return a.bytes_ == b.bytes_; }

 protected:
  void SetRaw(std::uint32_t raw) {
    for (std::size_t i = N; i-- > 0;) {
      bytes_[i] = static_cast<std::uint8_t>(raw & 0xFF);
      raw >>= 8;
    }
  }

 private:
  ByteArray bytes_{};
};

}  // namespace Velmara
