/*
 * Appends little-endian values to a byte vector and frames them as records. Begin writes a type
 * and a zero length and remembers where the header is; End measures the bytes added since then and
 * patches the length in. Only one record can be open at a time, because a second Begin moves
 * recordStart_.
 */
#include "export/BiffBuffer.hpp"

#include <algorithm>
#include <cstring>

#include "base/Assert.hpp"

namespace Velmara::YExcel {

void BiffBuffer::Begin(std::uint16_t type) {
  recordStart_ = bytes_.size();
  U16(type);
  U16(0);
}

void BiffBuffer::End() {
  // The length leaves out the 4-byte header; a header at offset 100 with the buffer now at 114
  // bytes gives 10.
  const std::size_t length = bytes_.size() - recordStart_ - 4;
  VL_ASSERT(length <= MaxRecordData, "BIFF record longer than 8224 bytes");
  bytes_[recordStart_ + 2] = static_cast<std::uint8_t>(length & 0xFF);
  bytes_[recordStart_ + 3] = static_cast<std::uint8_t>(length >> 8);
}

void BiffBuffer::U16(std::uint16_t v) {
  bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF));
  bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
}

void BiffBuffer::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void BiffBuffer::F64(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void BiffBuffer::Chars(std::u16string_view text, bool wide) {
  for (const char16_t c : text) {
    bytes_.push_back(static_cast<std::uint8_t>(c & 0xFF));
    // The narrow form keeps only the low byte, so a character above 0xFF loses its high byte;
    // NeedsWideChars detects such text.
    if (wide) bytes_.push_back(static_cast<std::uint8_t>(c >> 8));
  }
}

void BiffBuffer::PatchU16(std::size_t at, std::uint16_t v) {
  bytes_[at] = static_cast<std::uint8_t>(v & 0xFF);
  bytes_[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void BiffBuffer::PatchU32(std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

bool NeedsWideChars(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c > 0xFF; });
}

}  // namespace Velmara::YExcel
