#pragma once
// The primitive values of the legacy binary document form, little-endian, one after the
// other. Reading is bounded: every length is checked against what remains of the input.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "document/LOGFONTW.hpp"

namespace Velmara {

// The input ended early, or a length or count cannot fit in what remains.
class LegacyFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LegacyReader {
 public:
  explicit LegacyReader(std::string_view bytes) : bytes_(bytes) {}

  std::int32_t Int();
  // A finite float; LegacyFormatError naming the field and the offset otherwise: neither
  // stored form carries NaN or infinity back.
  float Float(const char* field);
  bool Bool();
  // The framework string form: tagged UTF-16, or untagged single bytes (taken as Latin-1).
  std::wstring Text();
  // The count 92 (60) then the record; another count throws std::range_error.
  LOGFONTW Font92();
  LOGFONTW Font60();
  // A count of items that take at least minItemBytes each; LegacyFormatError when negative
  // or when the rest of the input cannot hold them.
  std::size_t Count(std::size_t minItemBytes);

  std::size_t Offset() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }

 private:
  const std::uint8_t* Take(std::size_t n);
  std::uint16_t U16();
  std::uint32_t U32();

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

class LegacyWriter {
 public:
  void Int(std::int32_t v);
  // A long that must fit the form's 32 bits; std::out_of_range naming the field otherwise.
  void Long(long v, const char* field);
  // std::domain_error naming the field when not finite.
  void Float(float v, const char* field);
  void Bool(bool v);
  // Always the tagged wide form; characters beyond U+FFFF become surrogate pairs.
  void Text(const std::wstring& text);
  void Font92(const LOGFONTW& font);
  void Font60(const LOGFONTW& font);

  const std::string& Bytes() const { return bytes_; }

 private:
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);

  std::string bytes_;
};

}  // namespace Velmara
