#pragma once
// A growing byte image of a record stream, little-endian, one record at a time.

#include <cstdint>
#include <string_view>
#include <vector>

namespace Velmara::YExcel {

class BiffBuffer {
 public:
  // The most data bytes one record may carry; longer contents go on in CONTINUE records.
  static constexpr std::size_t MaxRecordData = 8224;
  static constexpr std::uint16_t ContinueRecord = 0x003C;

  // Starts a record: its 4-byte header (type, length patched by End).
  void Begin(std::uint16_t type);
  // Closes the record begun last and writes its length.
  void End();
  // Data bytes still free in the current record.
  std::size_t Room() const { return MaxRecordData - (bytes_.size() - recordStart_ - 4); }
  // Position of the current record's header.
  std::size_t RecordStart() const { return recordStart_; }

  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  void F64(double v);
  // Characters of a text, one byte each (all below 256) or two.
  void Chars(std::u16string_view text, bool wide);

  void PatchU16(std::size_t at, std::uint16_t v);
  void PatchU32(std::size_t at, std::uint32_t v);

  std::size_t Size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t recordStart_ = 0;
};

// True when a text needs two bytes per character in the file.
bool NeedsWideChars(std::u16string_view text);

}  // namespace Velmara::YExcel
