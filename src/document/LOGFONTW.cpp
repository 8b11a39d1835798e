/*
 * Converts LOGFONTW to and from two fixed little-endian layouts. Both share a 28-byte head of five
 * 32-bit fields and eight single bytes. The 92-byte form then holds the 32 face characters at two
 * bytes each, the 60-byte form at one byte each. Also builds the Arial fonts that the program's
 * default fonts start from.
 */
#include "document/LOGFONTW.hpp"

namespace Velmara {

namespace {

void Put32(std::uint8_t* at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  // Least significant byte first, whatever the host's order: -27 is written E5 FF FF FF.
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t Get32(const std::uint8_t* at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  // Casting the assembled bits back restores negative values such as the default font heights.
  return static_cast<std::int32_t>(u);
}

void PutHead(std::uint8_t* b, const LOGFONTW& f) {
  Put32(b + 0, f.lfHeight);
  Put32(b + 4, f.lfWidth);
  Put32(b + 8, f.lfEscapement);
  Put32(b + 12, f.lfOrientation);
  Put32(b + 16, f.lfWeight);
  b[20] = f.lfItalic;
  b[21] = f.lfUnderline;
  b[22] = f.lfStrikeOut;
  b[23] = f.lfCharSet;
  b[24] = f.lfOutPrecision;
  b[25] = f.lfClipPrecision;
  b[26] = f.lfQuality;
  b[27] = f.lfPitchAndFamily;
}

LOGFONTW GetHead(const std::uint8_t* b) {
  LOGFONTW f;
  f.lfHeight = Get32(b + 0);
  f.lfWidth = Get32(b + 4);
  f.lfEscapement = Get32(b + 8);
  f.lfOrientation = Get32(b + 12);
  f.lfWeight = Get32(b + 16);
  f.lfItalic = b[20];
  f.lfUnderline = b[21];
  f.lfStrikeOut = b[22];
  f.lfCharSet = b[23];
  f.lfOutPrecision = b[24];
  f.lfClipPrecision = b[25];
  f.lfQuality = b[26];
  f.lfPitchAndFamily = b[27];
  return f;
}

LOGFONTW Arial(std::int32_t height) {
  LOGFONTW f;
  f.lfHeight = height;
  f.lfWeight = 400;
  f.lfOutPrecision = 3;
  f.lfClipPrecision = 2;
  f.lfQuality = 1;
  f.lfPitchAndFamily = 34;
  f.SetFaceName(L"Arial");
  return f;
}

}  // namespace

std::wstring LOGFONTW::FaceName() const {
  std::wstring out;
  for (char16_t c : lfFaceName) {
    if (c == 0) break;
    out.push_back(static_cast<wchar_t>(c));
  }
  return out;
}

void LOGFONTW::SetFaceName(const std::wstring& name) {
  lfFaceName.fill(0);
  // Clearing first and stopping one short of the array's end leaves a name set here always
  // zero-terminated. Characters above 0xFFFF become U+FFFD.
  for (std::size_t i = 0; i < name.size() && i < lfFaceName.size() - 1; ++i)
    lfFaceName[i] = static_cast<char16_t>(name[i] > 0xFFFF ? 0xFFFD : name[i]);
}

std::array<std::uint8_t, kLogFontBytes> ToBytes92(const LOGFONTW& font) {
  std::array<std::uint8_t, kLogFontBytes> b{};
  PutHead(b.data(), font);
  for (std::size_t i = 0; i < 32; ++i) {
    b[28 + 2 * i] = static_cast<std::uint8_t>(font.lfFaceName[i] & 0xFF);
    b[29 + 2 * i] = static_cast<std::uint8_t>(font.lfFaceName[i] >> 8);
  }
  return b;
}

LOGFONTW FromBytes92(const std::uint8_t* bytes) {
  LOGFONTW f = GetHead(bytes);
  for (std::size_t i = 0; i < 32; ++i)
    f.lfFaceName[i] = static_cast<char16_t>(bytes[28 + 2 * i] | (bytes[29 + 2 * i] << 8));
  return f;
}

std::array<std::uint8_t, kLogFont60Bytes> ToBytes60(const LOGFONTW& font) {
  std::array<std::uint8_t, kLogFont60Bytes> b{};
  PutHead(b.data(), font);
  // Only the low byte of each face character is kept, so characters above 0xFF read back from
  // FromBytes60 differ from what was written.
  for (std::size_t i = 0; i < 32; ++i) b[28 + i] = static_cast<std::uint8_t>(font.lfFaceName[i] & 0xFF);
  return b;
}

LOGFONTW FromBytes60(const std::uint8_t* bytes) {
  LOGFONTW f = GetHead(bytes);
  // Each byte widens to one UTF-16 unit.
  for (std::size_t i = 0; i < 32; ++i) f.lfFaceName[i] = bytes[28 + i];
  return f;
}

LOGFONTW DefaultFontA() { return Arial(-27); }
LOGFONTW DefaultFontG() { return Arial(-27); }
LOGFONTW DefaultFontP() { return Arial(-20); }

}  // namespace Velmara
