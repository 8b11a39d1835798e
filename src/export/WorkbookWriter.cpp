#include "export/WorkbookWriter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "export/Biff.hpp"
#include "export/BiffBuffer.hpp"
#include "export/Cell.hpp"
#include "export/SharedStrings.hpp"
#include "export/StyleTable.hpp"
#include "export/Utf16.hpp"
#include "export/Worksheet.hpp"

namespace Velmara::YExcel {

namespace {

// Record types.
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kWindow1 = 0x003D;
constexpr std::uint16_t kDate1904 = 0x0022;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kStyle = 0x0293;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kExtSst = 0x00FF;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kWindow2 = 0x023E;

constexpr std::uint16_t kGlobalsKind = 0x0005;
constexpr std::uint16_t kSheetKind = 0x0010;

// BOF: version 0x0600 (BIFF8), the substream kind, build 0x0DBB, year 0x07CC, no file
// history flags, lowest version that can read it 6.
void WriteBof(BiffBuffer& b, std::uint16_t kind) {
  b.Begin(kBof);
  b.U16(0x0600);
  b.U16(kind);
  b.U16(0x0DBB);
  b.U16(0x07CC);
  b.U32(0);
  b.U32(6);
  b.End();
}

void WriteEof(BiffBuffer& b) {
  b.Begin(kEof);
  b.End();
}

// A text with a one- or two-byte character count and an options byte (bit 0: two bytes
// per character), the characters after it.
void WriteText(BiffBuffer& b, std::u16string_view text, bool longCount) {
  const bool wide = NeedsWideChars(text);
  if (longCount)
    b.U16(static_cast<std::uint16_t>(text.size()));
  else
    b.U8(static_cast<std::uint8_t>(text.size()));
  b.U8(wide ? 1 : 0);
  b.Chars(text, wide);
}

// FONT: height in twentieths of a point, options (bit 1 italic; bit 0 is set for bold too,
// as older readers take boldness from it rather than from the weight), colour index,
// weight, escapement, underline, family, character set, a reserved byte, then the name.
void WriteFont(BiffBuffer& b, const Font& font) {
  b.Begin(kFont);
  b.U16(static_cast<std::uint16_t>(font.Height()));
  b.U16(static_cast<std::uint16_t>((font.Italic() ? 0x02 : 0) | (font.Weight() >= 700 ? 0x01 : 0)));
  b.U16(font.ColourIndex());
  b.U16(static_cast<std::uint16_t>(font.Weight()));
  b.U16(0);
  b.U8(0);
  b.U8(0);
  b.U8(0);
  b.U8(0);
  WriteText(b, ToUtf16(font.Name()), false);
  b.End();
}

// FORMAT: the number format's id, then its pattern.
void WriteFormat(BiffBuffer& b, std::uint16_t id, const std::u16string& pattern) {
  b.Begin(kFormat);
  b.U16(id);
  WriteText(b, pattern, true);
  b.End();
}

// XF (20 bytes): font index, number format id; protection word (bit 0 locked, bit 2 style
// record, bits 4-15 the parent style: 0xFFF for a style record, 0 = "Normal" for a cell);
// alignment byte 0x20 (general, bottom); rotation; indent byte; the byte of attributes this
// record sets (bit 2 number format, bit 3 font; for a style record a set bit means the
// attribute is left to the cell); two words of borders, none; fill colours 64 and 65
// (the system's window text and window colours), no pattern.
void WriteXf(BiffBuffer& b, std::uint16_t font, std::uint16_t format, bool style,
             std::uint8_t attributes) {
  b.Begin(kXf);
  b.U16(font);
  b.U16(format);
  b.U16(style ? 0xFFF5 : 0x0001);
  b.U8(0x20);
  b.U8(0);
  b.U8(0);
  b.U8(attributes);
  b.U32(0);
  b.U32(0);
  b.U16(0x20C0);
  b.End();
}

// STYLE of a built-in style: its XF index with bit 15 set, the built-in style id, level 0xFF.
void WriteStyle(BiffBuffer& b, std::uint16_t xf, std::uint8_t id) {
  b.Begin(kStyle);
  b.U16(static_cast<std::uint16_t>(0x8000 | xf));
  b.U8(id);
  b.U8(0xFF);
  b.End();
}

// The 21 XF records every workbook starts with: the "Normal" style (0), fourteen styles
// for outline levels (1-14), the default cell format (15) and the styles "Comma",
// "Comma [0]", "Currency", "Currency [0]" and "Percent" (16-20) with their STYLE records.
void WriteBuiltInStyles(BiffBuffer& b) {
  WriteXf(b, 0, 0, true, 0x00);
  for (std::uint16_t i = 1; i <= 14; ++i) {
    const std::uint16_t font = i <= 2 ? 1 : (i <= 4 ? 2 : 0);
    WriteXf(b, font, 0, true, 0xF4);
  }
  WriteXf(b, 0, 0, false, 0x00);
  struct BuiltIn {
    std::uint16_t format;
    std::uint8_t id;
  };
  constexpr BuiltIn kNumberStyles[] = {{0x2B, 3}, {0x29, 6}, {0x2C, 4}, {0x2A, 7}, {0x09, 5}};
  for (const BuiltIn& s : kNumberStyles) WriteXf(b, 1, s.format, true, 0xF8);
}

void WriteBuiltInStyleNames(BiffBuffer& b) {
  WriteStyle(b, 0, 0);   // Normal
  WriteStyle(b, 16, 3);  // Comma
  WriteStyle(b, 17, 6);  // Comma [0]
  WriteStyle(b, 18, 4);  // Currency
  WriteStyle(b, 19, 7);  // Currency [0]
  WriteStyle(b, 20, 5);  // Percent
}

// A sheet substream around its row blocks: BOF, INDEX (first row, last row + 1, then the
// stream position of each block's DBCELL), DIMENSIONS (first row, last row + 1, first
// column, last column + 1 of the written cells; all zero when there are none), the blocks,
// WINDOW2, EOF.
struct SheetParts {
  std::vector<const RowBlock*> blocks;
  RowBlock open;  // the open block, encoded for this save only
  BiffBuffer head;
  BiffBuffer tail;
  std::uint64_t size = 0;
};

std::size_t HeadSize(std::size_t blocks) { return 20 + (4 + 16 + 4 * blocks) + 18; }

void WriteSheetHead(SheetParts& s, std::uint64_t position) {
  int firstRow = -1, lastRow = -1, firstColumn = Worksheet::MaxColumn + 1, lastColumn = -1;
  for (const RowBlock* block : s.blocks) {
    if (firstRow < 0) firstRow = block->firstRow;
    lastRow = block->lastRow;
    firstColumn = std::min(firstColumn, block->firstColumn);
    lastColumn = std::max(lastColumn, block->lastColumn);
  }
  BiffBuffer& b = s.head;
  WriteBof(b, kSheetKind);
  b.Begin(Biff::Index);
  b.U32(0);
  b.U32(lastRow < 0 ? 0 : static_cast<std::uint32_t>(firstRow));
  b.U32(lastRow < 0 ? 0 : static_cast<std::uint32_t>(lastRow + 1));
  b.U32(0);
  std::uint64_t at = position + HeadSize(s.blocks.size());
  for (const RowBlock* block : s.blocks) {
    b.U32(static_cast<std::uint32_t>(at + block->dbCell));
    at += block->bytes.size();
  }
  b.End();
  b.Begin(kDimensions);
  if (lastRow >= 0) {
    b.U32(static_cast<std::uint32_t>(firstRow));
    b.U32(static_cast<std::uint32_t>(lastRow + 1));
    b.U16(static_cast<std::uint16_t>(firstColumn));
    b.U16(static_cast<std::uint16_t>(lastColumn + 1));
  } else {
    b.U32(0);
    b.U32(0);
    b.U16(0);
    b.U16(0);
  }
  b.U16(0);
  b.End();
}

// WINDOW2: options (grid lines, headers, zero values, automatic grid colour, outline
// symbols; the first sheet also selected and shown), top row, left column, grid colour
// index 64, zoom factors left to the reader.
void WriteSheetTail(BiffBuffer& b, bool first) {
  b.Begin(kWindow2);
  b.U16(first ? 0x06B6 : 0x00B6);
  b.U16(0);
  b.U16(0);
  b.U16(64);
  b.U16(0);
  b.U16(0);
  b.U16(0);
  b.U32(0);
  b.End();
  WriteEof(b);
}

// SST: total uses, distinct texts, then each text as character count, options byte and
// characters. When the record is full it goes on in a CONTINUE record: a text's count and
// options never split; when its characters split, the CONTINUE starts with an options
// byte again, and a two-byte character is never cut. Every dsst-th text's stream position
// and offset in its record go to EXTSST, which readers use to find texts quickly.
void WriteSharedStrings(BiffBuffer& b, const SharedStrings& strings, std::uint32_t uses) {
  const std::size_t count = strings.Size();
  const std::size_t perBucket = std::max<std::size_t>(8, (count + 127) / 128);
  struct Bucket {
    std::uint32_t position;
    std::uint16_t offset;
  };
  std::vector<Bucket> buckets;

  b.Begin(kSst);
  b.U32(uses);
  b.U32(static_cast<std::uint32_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const std::u16string_view text = strings.At(static_cast<std::uint32_t>(i));
    const bool wide = NeedsWideChars(text);
    const std::size_t charSize = wide ? 2 : 1;
    if (b.Room() < 3 + (text.empty() ? 0 : charSize)) {
      b.End();
      b.Begin(BiffBuffer::ContinueRecord);
    }
    if (i % perBucket == 0)
      buckets.push_back({static_cast<std::uint32_t>(b.Size()),
                         static_cast<std::uint16_t>(b.Size() - b.RecordStart())});
    b.U16(static_cast<std::uint16_t>(text.size()));
    b.U8(wide ? 1 : 0);
    std::size_t done = 0;
    while (done < text.size()) {
      const std::size_t fit = b.Room() / charSize;
      if (fit == 0) {
        b.End();
        b.Begin(BiffBuffer::ContinueRecord);
        b.U8(wide ? 1 : 0);
        continue;
      }
      const std::size_t n = std::min(fit, text.size() - done);
      b.Chars(text.substr(done, n), wide);
      done += n;
    }
  }
  b.End();

  b.Begin(kExtSst);
  b.U16(static_cast<std::uint16_t>(perBucket));
  for (const Bucket& bucket : buckets) {
    b.U32(bucket.position);
    b.U16(bucket.offset);
    b.U16(0);
  }
  b.End();
}

}  // namespace



// Workbook globals: BOF; CODEPAGE 1200 (texts are Unicode); WINDOW1 (window position and
// size, scroll bars and sheet tabs shown, first sheet active, tab bar ratio 600/1000);
// DATE1904 0 (dates count from 1900); FONT records 0-3 (the default font) then the added
// fonts, whose indices start at 5 since index 4 is never used; FORMAT records of the
// custom number formats; XF records; STYLE records; one BOUNDSHEET per sheet (the offset
// of its BOF in the stream, visible, worksheet, name), patched once the sheets' sizes are
// known; the shared strings; EOF. The sheets follow the globals in the same stream.
WorkbookStream WorkbookWriter::Stream(const std::vector<const Worksheet*>& sheets,
                                     const StyleTable& styles, SharedStrings& strings) {
  // The open blocks first: their texts join the shared strings the globals hold.
  std::vector<SheetParts> parts(sheets.size());
  std::uint32_t uses = 0;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    SheetParts& p = parts[i];
    p.open = sheets[i]->EncodeOpenBlock();
    bool openPlaced = p.open.Empty();
    for (const auto& [index, block] : sheets[i]->ClosedBlocks()) {
      if (!openPlaced && sheets[i]->OpenBlockIndex() < index) {
        p.blocks.push_back(&p.open);
        openPlaced = true;
      }
      p.blocks.push_back(&block);
    }
    if (!openPlaced) p.blocks.push_back(&p.open);
    for (const RowBlock* block : p.blocks) uses += block->labels;
  }

  BiffBuffer b;
  WriteBof(b, kGlobalsKind);

  b.Begin(kCodePage);
  b.U16(1200);
  b.End();

  b.Begin(kWindow1);
  b.U16(0x0168);
  b.U16(0x001E);
  b.U16(0x3A5C);
  b.U16(0x2328);
  b.U16(0x0038);
  b.U16(0);
  b.U16(0);
  b.U16(1);
  b.U16(600);
  b.End();

  b.Begin(kDate1904);
  b.U16(0);
  b.End();

  for (int i = 0; i < 4; ++i) WriteFont(b, Font());
  for (const Font& font : styles.AddedFonts()) WriteFont(b, font);

  for (std::size_t i = 0; i < styles.CustomFormats().size(); ++i)
    WriteFormat(b, static_cast<std::uint16_t>(StyleTable::FirstCustomFormat + i),
                styles.CustomFormats()[i]);

  WriteBuiltInStyles(b);
  for (const StyleTable::Xf& xf : styles.AddedXfs())
    WriteXf(b, xf.font, xf.format, false,
            static_cast<std::uint8_t>((xf.format != 0 ? 0x04 : 0) | (xf.font != 0 ? 0x08 : 0)));
  WriteBuiltInStyleNames(b);

  std::vector<std::size_t> sheetOffsets;
  for (const Worksheet* sheet : sheets) {
    b.Begin(kBoundSheet);
    sheetOffsets.push_back(b.Size());
    b.U32(0);
    b.U8(0);
    b.U8(0);
    WriteText(b, ToUtf16(sheet->Name()), false);
    b.End();
  }

  WriteSharedStrings(b, strings, uses);
  WriteEof(b);

  WorkbookStream out;
  std::uint64_t position = b.Size();
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    SheetParts& p = parts[i];
    if (position > std::numeric_limits<std::uint32_t>::max())
      throw std::length_error("YExcel::WorkbookWriter::Stream: workbook larger than 4 GiB");
    b.PatchU32(sheetOffsets[i], static_cast<std::uint32_t>(position));
    WriteSheetHead(p, position);
    WriteSheetTail(p.tail, i == 0);
    position += p.head.Size() + p.tail.Size();
    for (const RowBlock* block : p.blocks) position += block->bytes.size();
  }
  if (position > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("YExcel::WorkbookWriter::Stream: workbook larger than 4 GiB");

  auto keep = [&out](std::vector<std::uint8_t>&& bytes) {
    out.owned_.push_back(std::move(bytes));
    out.pieces_.emplace_back(out.owned_.back());
  };
  keep(std::move(b.Bytes()));
  for (SheetParts& p : parts) {
    keep(std::move(p.head.Bytes()));
    for (const RowBlock* block : p.blocks) {
      if (block == &p.open)
        keep(std::move(p.open.bytes));
      else
        out.pieces_.emplace_back(block->bytes);
    }
    keep(std::move(p.tail.Bytes()));
  }
  out.size_ = position;
  return out;
}

}  // namespace Velmara::YExcel
