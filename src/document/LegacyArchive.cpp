/*
 * Encodes and decodes the legacy form's primitives over a byte buffer. The reader walks a view
 * with a cursor, and every read goes through Take, which checks the length against what remains
 * before moving the cursor. Numbers, texts and counts therefore fail with LegacyFormatError
 * instead of reading past the end. The writer appends the same encodings to a growing string that
 * Bytes hands back. Font records are a size prefix followed by the LOGFONTW byte conversions.
 */
#include "document/LegacyArchive.hpp"

#include <bit>
#include <cmath>
#include <limits>
#include <cstring>

namespace Velmara {

// Returns a pointer to the n bytes at the cursor and advances past them; comparing n with
// Remaining first keeps pos_ from ever passing the end.
const std::uint8_t* LegacyReader::Take(std::size_t n) {
  if (n > Remaining())
    throw LegacyFormatError("unexpected end of file at offset " + std::to_string(pos_));
  const auto* at = reinterpret_cast<const std::uint8_t*>(bytes_.data()) + pos_;
  pos_ += n;
  return at;
}

std::uint16_t LegacyReader::U16() {
  const std::uint8_t* b = Take(2);
  // Low byte first: the bytes 34 12 give 0x1234.
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t LegacyReader::U32() {
  const std::uint8_t* b = Take(4);
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::int32_t LegacyReader::Int() { return static_cast<std::int32_t>(U32()); }
float LegacyReader::Float(const char* field) {
  // The offset is taken before reading, so the error names where the number starts.
  const std::size_t start = pos_;
  const float v = std::bit_cast<float>(U32());
  if (!std::isfinite(v))
    throw LegacyFormatError(std::string("non-finite number in ") + field + " at offset " + std::to_string(start));
  return v;
}
bool LegacyReader::Bool() { return *Take(1) != 0; }

std::wstring LegacyReader::Text() {
  const std::size_t start = pos_;
  // The length prefix is one byte, and 0xFF escapes to a 16-bit length. A 16-bit 0xFFFE instead
  // marks a wide text and restarts with a fresh one-byte length, while 0xFFFF escapes further to
  // 32 bits. A wide text of 300 units reads as FF, FE FF, FF, 2C 01.
  std::size_t unit = 1;
  std::uint32_t n = *Take(1);
  if (n == 0xFF) {
    n = U16();
    if (n == 0xFFFE) {
      unit = 2;
      n = *Take(1);
      if (n == 0xFF) n = U16();
    }
    if (n == 0xFFFF) n = U32();
  }
  // Multiplying in 64 bits keeps a 32-bit length times 2 from wrapping before the check.
  if (static_cast<std::uint64_t>(n) * unit > Remaining())
    throw LegacyFormatError("damaged text length at offset " + std::to_string(start));
  const std::uint8_t* b = Take(n * unit);
  std::wstring out;
  out.reserve(n);
  if (unit == 1) {
    for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<wchar_t>(b[i]));
    return out;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t u = b[2 * i] | (b[2 * i + 1] << 8);
    // A high surrogate followed by a low one becomes one code point; a lone surrogate passes
    // through as its own unit.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < n) {
      const char32_t lo = b[2 * i + 2] | (b[2 * i + 3] << 8);
      if (lo >= 0xDC00 && lo < 0xE000) {
        out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00)));
        ++i;
        continue;
      }
    }
    out.push_back(static_cast<wchar_t>(u));
  }
  return out;
}

LOGFONTW LegacyReader::Font92() {
  if (Int() != static_cast<std::int32_t>(kLogFontBytes)) throw std::range_error("In UVector2Struct");
  return FromBytes92(Take(kLogFontBytes));
}

LOGFONTW LegacyReader::Font60() {
  if (Int() != static_cast<std::int32_t>(kLogFont60Bytes))
    throw std::range_error("In UVector2Struct");
  return FromBytes60(Take(kLogFont60Bytes));
}

// Checking against the smallest item size stops a damaged count from driving a huge loop; ten
// items of at least 5 bytes need 50 bytes left.
std::size_t LegacyReader::Count(std::size_t minItemBytes) {
  const std::size_t start = pos_;
  const std::int32_t n = Int();
  if (n < 0 || static_cast<std::uint64_t>(n) * minItemBytes > Remaining())
    throw LegacyFormatError("damaged count at offset " + std::to_string(start));
  return static_cast<std::size_t>(n);
}

void LegacyWriter::U16(std::uint16_t v) {
  bytes_.push_back(static_cast<char>(v & 0xFF));
  bytes_.push_back(static_cast<char>(v >> 8));
}

void LegacyWriter::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void LegacyWriter::Int(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
void LegacyWriter::Long(long v, const char* field) {
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    throw std::out_of_range(std::string("the legacy form cannot hold ") + field + " " + std::to_string(v));
  Int(static_cast<std::int32_t>(v));
}

void LegacyWriter::Float(float v, const char* field) {
  if (!std::isfinite(v)) throw std::domain_error(std::string("non-finite number in ") + field);
  U32(std::bit_cast<std::uint32_t>(v));
}
void LegacyWriter::Bool(bool v) { bytes_.push_back(v ? 1 : 0); }

void LegacyWriter::Text(const std::wstring& text) {
  std::u16string units;
  units.reserve(text.size());
  for (wchar_t c : text) {
    const auto u = static_cast<char32_t>(c);
    // Values past U+10FFFF cannot be paired and become U+FFFD.
    if (u > 0xFFFF && u <= 0x10FFFF) {
      units.push_back(static_cast<char16_t>(0xD800 + ((u - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((u - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(u > 0xFFFF ? 0xFFFD : u));
    }
  }
  bytes_.push_back(static_cast<char>(0xFF));
  U16(0xFFFE);
  const std::size_t n = units.size();
  // 0xFF and 0xFFFF are escapes, so only shorter lengths fit the smaller fields. After the wide
  // marker, 300 units write FF then 2C 01, and 70000 units write FF, FF FF, then the 32-bit
  // length.
  if (n < 0xFF) {
    bytes_.push_back(static_cast<char>(n));
  } else {
    bytes_.push_back(static_cast<char>(0xFF));
    if (n < 0xFFFE) {
      U16(static_cast<std::uint16_t>(n));
    } else {
      U16(0xFFFF);
      U32(static_cast<std::uint32_t>(n));
    }
  }
  for (char16_t u : units) U16(u);
}

void LegacyWriter::Font92(const LOGFONTW& font) {
  // The 92 prefix is the size the reader's Font92 checks before taking the record.
  Int(static_cast<std::int32_t>(kLogFontBytes));
  const auto b = ToBytes92(font);
  bytes_.append(reinterpret_cast<const char*>(b.data()), b.size());
}

void LegacyWriter::Font60(const LOGFONTW& font) {
  Int(static_cast<std::int32_t>(kLogFont60Bytes));
  const auto b = ToBytes60(font);
  bytes_.append(reinterpret_cast<const char*>(b.data()), b.size());
}

}  // namespace Velmara
