/*
 * Builds and parses single Intel HEX records. The constructor checks the fields, then renders the
 * text: a colon, length, address, type, the data bytes and a checksum. Parse goes the other way,
 * reading hex pairs through the anonymous Reader, which skips blanks. On any malformed input Parse
 * returns an invalid record instead of throwing.
 */
#include "serial/HexRec.hpp"

#include "serial/BadHexRec.hpp"
#include "values/IntText.hpp"

namespace Velmara::IntelHex {

HexRec::HexRec(int length, int address, int type, const std::vector<std::uint8_t>& data) {
  // A length of 0 with empty data is accepted; data must hold exactly length bytes.
  if (length < 0 || length > kMaxRecordData || data.size() != static_cast<std::size_t>(length)) throw BadHexRec(1);
  // Example: address 0xFFF8 with 8 bytes ends at 0xFFFF and passes; with 9 bytes it throws code 2.
  // With length 0 the last test becomes address - 1, so any address up to 0xFFFF passes.
  if (address < 0 || address > 0xFFFF || address + length - 1 > 0xFFFF) throw BadHexRec(2);
  if (type < 0 || type > 0xFF) throw BadHexRec(3);
  length_ = length;
  address_ = address;
  type_ = type;
  data_ = data;
  // The checksum covers length, both address bytes, the type and every data byte, which the loop
  // below adds.
  unsigned sum = static_cast<unsigned>(length) + (static_cast<unsigned>(address) >> 8) +
                 (static_cast<unsigned>(address) & 0xFF) + static_cast<unsigned>(type);
  text_ = ":" + int2hex(length, 2) + int2hex(address, 4) + int2hex(type, 2);
  for (std::uint8_t b : data) {
    sum += b;
    text_ += int2hex(b, 2);
  }
  // Two's complement of the low byte: a sum of 0x1C3 gives 256 - 0xC3 = 0x3D. The outer % 256
  // turns a low byte of 0 into 00 rather than 256.
  text_ += int2hex((256 - sum % 256) % 256, 2);
  valid_ = true;
}

namespace {

// Reads characters of a record, skipping blanks before each one.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Returns false only when nothing but blanks remains; otherwise it hands back the next character
  // and moves past it.
  bool Char(char& c) {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return false;
    c = text_[pos_++];
    return true;
  }
  bool Byte(unsigned& value) {
    char hi = 0, lo = 0;
    int h = 0, l = 0;
    // Takes the next two non-blank characters, so blanks may even separate the two digits of one
    // byte. It fails at the end of the text or on any character Digit rejects.
    if (!Char(hi) || !Char(lo) || (h = Digit(hi)) < 0 || (l = Digit(lo)) < 0) return false;
    value = static_cast<unsigned>(h * 16 + l);
    return true;
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  static int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower case included: the line speaks upper case only
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

// The received text is kept even when the record turns out invalid. Every early return leaves
// valid_ false and the numeric fields at 0.
HexRec HexRec::Parse(std::string_view text) {
  HexRec rec;
  rec.text_ = std::string(text);
  Reader in(text);
  char colon = 0;
  unsigned length = 0, addrHi = 0, addrLo = 0, type = 0, check = 0;
  if (!in.Char(colon) || colon != ':') return rec;
  // An oversized length is rejected before the data vector is allocated.
  if (!in.Byte(length) || length > kMaxRecordData) return rec;
  if (!in.Byte(addrHi) || !in.Byte(addrLo) || !in.Byte(type)) return rec;
  // The same address rule as a built record: the data may not run past 0xFFFF.
  if (addrHi * 256 + addrLo + length > 0x10000) return rec;
  unsigned sum = length + addrHi + addrLo + type;
  std::vector<std::uint8_t> data(length);
  for (auto& b : data) {
    unsigned v = 0;
    if (!in.Byte(v)) return rec;
    b = static_cast<std::uint8_t>(v);
    sum += v;
  }
  // A good checksum makes the total a multiple of 256: 0x1C3 + 0x3D = 0x200. Characters after the
  // checksum are never looked at.
  if (!in.Byte(check) || (sum + check) % 256 != 0) return rec;
  // The fields are filled only after every check has passed.
  rec.valid_ = true;
  rec.length_ = static_cast<int>(length);
  rec.address_ = static_cast<int>(addrHi * 256 + addrLo);
  rec.type_ = static_cast<int>(type);
  rec.data_ = std::move(data);
  return rec;
}

}  // namespace Velmara::IntelHex
