#pragma once
// The decoded trace of the serial view: what the records in one line of the serial text
// mean (instrument, read/write/end/broadcast, block, length, checksum).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmara {

enum class TraceKind { Read, Write, End, Broadcast, Other };

enum class TraceCheck {
  Ok,        // a whole record with a right checksum
  Bad,       // a whole record whose checksum is wrong
  Malformed  // cut short, or a length over 16
};

struct TraceRecord {
  std::size_t offset_ = 0;  // of the ":" in the line
  std::size_t size_ = 0;    // characters of the record, ":" included
  int addressField_ = -1;   // -1 when cut before it
  int instrument_ = -1;     // address field less 0x1800; -1 outside 0x1800..0x18FF
  int type_ = -1;           // -1 when cut before it
  TraceKind kind_ = TraceKind::Other;
  bool settings_ = false;           // a read of settings (0x83) rather than readings (0x84)
  std::optional<int> block_;        // first data byte of a read or write record
  int length_ = 0;                  // the record's data length field
  TraceCheck check_ = TraceCheck::Malformed;
  bool operator==(const TraceRecord&) const = default;
};

// The kind of a record type of the instrument line.
TraceKind TraceKindOf(int type);

// Every record in the line, in order. A record is ":" followed by at least ten upper-case
// hexadecimal digits (the shortest record), so time stamps and quoted colons are no
// records; digits past the record's own length are not part of it.
std::vector<TraceRecord> DecodeTraceLine(std::wstring_view line);

// What the records say, in the current language: "#12 read blk 3 len 4 checksum ok" per
// record, records apart by " | "; empty without a record.
std::wstring TraceText(const std::vector<TraceRecord>& records);

}  // namespace Velmara
