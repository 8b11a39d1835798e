#pragma once
// One Intel HEX record as it travels on the instrument line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Velmara::IntelHex {

inline constexpr int kMaxRecordData = 16;

// A record: built from values (throws BadHexRec) or parsed from text (never throws).
class HexRec {
 public:
  // Invalid, empty text, no data.
  HexRec() = default;
  // Checks length (code 1), address (code 2) and type (code 3) in that order.
  HexRec(int length, int address, int type, const std::vector<std::uint8_t>& data);
  // Parses upper-case text; blanks before any character are skipped. valid() tells the result;
  // as for a built record, data running past address 0xFFFF makes it invalid.
  static HexRec Parse(std::string_view text);

  bool valid() const { return valid_; }
  int length() const { return length_; }
  int address() const { return address_; }
  int type() const { return type_; }
  // Without parity bits and line end; for a parsed record the text as received.
  const std::string& text() const { return text_; }
  const std::vector<std::uint8_t>& data() const { return data_; }

  // The record's characters count for n data bytes.
  static constexpr std::size_t TextSize(int n) { return 11 + 2 * static_cast<std::size_t>(n); }

 private:
  bool valid_ = false;
  int length_ = 0;
  int address_ = 0;
  int type_ = 0;
  std::string text_;
  std::vector<std::uint8_t> data_;
};

}  // namespace Velmara::IntelHex
