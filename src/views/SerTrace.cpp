/*
 * Finds the records in one line of serial text and describes them in the current language.
 * DecodeTraceLine scans for each ":" followed by a run of upper-case hexadecimal digits. Decode
 * reads that record's fields as far as the run reaches, and checks whole records through
 * IntelHex::HexRec. TraceText joins the text of each record in line order.
 */
#include "views/SerTrace.hpp"

#include <algorithm>
#include <cwchar>
#include <string>

#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "serial/HexRec.hpp"

namespace Velmara {

namespace {

// Five bytes: the length, two address bytes, the type and the checksum.
constexpr std::size_t kShortestDigits = 10;  // a record without data, after ":"
constexpr int kInstrumentBase = 0x1800;

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// The value of the byte at digit pair i of the run.
int ByteAt(std::wstring_view digits, std::size_t i) {
  return HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]);
}

// Fields are read only as far as the digits reach, so a record that is cut short still names its
// instrument and kind. Example: "04180384", then four data bytes starting with 05, then a checksum
// byte, is 18 digits. That gives length 4, whole 9, used 9, size_ 19, instrument 3, a Read, and
// block 5.
TraceRecord Decode(std::size_t offset, std::wstring_view digits) {
  TraceRecord rec;
  rec.offset_ = offset;
  const std::size_t bytes = digits.size() / 2;
  rec.length_ = ByteAt(digits, 0);
  // The length byte, the two address bytes, the type byte and the checksum byte come on top of the
  // data.
  const std::size_t whole = static_cast<std::size_t>(rec.length_) + 5;
  const std::size_t used = std::min(bytes, whole);
  rec.size_ = 1 + 2 * used;
  if (used >= 3) {
    rec.addressField_ = ByteAt(digits, 1) * 256 + ByteAt(digits, 2);
    if (rec.addressField_ >= kInstrumentBase && rec.addressField_ <= kInstrumentBase + 0xFF)
      rec.instrument_ = rec.addressField_ - kInstrumentBase;
  }
  if (used >= 4) {
    rec.type_ = ByteAt(digits, 3);
    rec.kind_ = TraceKindOf(rec.type_);
    rec.settings_ = rec.type_ == 0x83;
  }
  if (used >= 5 && rec.length_ >= 1 && (rec.kind_ == TraceKind::Read || rec.kind_ == TraceKind::Write))
    rec.block_ = ByteAt(digits, 4);
  // A length over kMaxRecordData, or a run shorter than the record, leaves check_ Malformed.
  if (rec.length_ > IntelHex::kMaxRecordData || bytes < whole) return rec;

  // Only the record's own digits are copied after the ":", so hex digits that follow it cannot
  // spoil its checksum.
  std::string text(":");
  for (std::size_t i = 0; i < 2 * whole; ++i) text.push_back(static_cast<char>(digits[i]));
  rec.check_ = IntelHex::HexRec::Parse(text).valid() ? TraceCheck::Ok : TraceCheck::Bad;
  return rec;
}

}  // namespace

TraceKind TraceKindOf(int type) {
  switch (type) {
    case 0x83:
    case 0x84: return TraceKind::Read;
    case 0x81: return TraceKind::Write;
    case 0x82: return TraceKind::End;
    case 0x8B: return TraceKind::Broadcast;
    default: return TraceKind::Other;
  }
}

std::vector<TraceRecord> DecodeTraceLine(std::wstring_view line) {
  std::vector<TraceRecord> records;
  std::size_t pos = 0;
  while ((pos = line.find(L':', pos)) != std::wstring_view::npos) {
    std::size_t end = pos + 1;
    while (end < line.size() && HexDigit(line[end]) >= 0) ++end;
    const std::wstring_view digits = line.substr(pos + 1, end - pos - 1);
    // A run too short for any record, such as the colon of a time stamp, is skipped whole.
    if (digits.size() < kShortestDigits) {
      pos = end;
      continue;
    }
    records.push_back(Decode(pos, digits));
    // Moves past the record's own digits. Any surplus digits hold no ':', so the next find passes
    // over them.
    pos += records.back().size_;
  }
  return records;
}

}  // namespace Velmara

namespace Velmara {

namespace {

const StaticDictInd& KindToken(TraceKind kind) {
  switch (kind) {
    case TraceKind::Read: return CTW_Trace_Read;
    case TraceKind::Write: return CTW_Trace_Write;
    case TraceKind::End: return CTW_Trace_End;
    case TraceKind::Broadcast: return CTW_Trace_Broadcast;
    case TraceKind::Other: break;
  }
  return CTW_Trace_Other;
}

const StaticDictInd& CheckToken(TraceCheck check) {
  switch (check) {
    case TraceCheck::Ok: return CTW_Trace_Sum_Ok;
    case TraceCheck::Bad: return CTW_Trace_Sum_Bad;
    case TraceCheck::Malformed: break;
  }
  return CTW_Trace_Malformed;
}

// Names the instrument when the address lies in its range, else the raw address, else "?" when the
// record stopped before the address. Kind and length appear only once the type byte was read.
std::wstring RecordText(const TraceRecord& r) {
  std::wstring text;
  if (r.instrument_ >= 0) {
    text = L"#" + std::to_wstring(r.instrument_);
  } else if (r.addressField_ >= 0) {
    wchar_t field[8];
    // Four hex digits, "0x" and the terminator fit the eight-character buffer.
    std::swprintf(field, 8, L"0x%04X", static_cast<unsigned>(r.addressField_));
    text = field;
  } else {
    text = L"?";
  }
  if (r.type_ >= 0) text += L" " + Translate(KindToken(r.kind_));
  if (r.block_) text += L" blk " + std::to_wstring(*r.block_);
  if (r.type_ >= 0) text += L" len " + std::to_wstring(r.length_);
  return text + L" " + Translate(CheckToken(r.check_));
}

}  // namespace

std::wstring TraceText(const std::vector<TraceRecord>& records) {
  std::wstring text;
  for (const TraceRecord& r : records) {
    if (!text.empty()) text += L" | ";
    text += RecordText(r);
  }
  return text;
}

}  // namespace Velmara
