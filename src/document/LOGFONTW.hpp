#pragma once
// A font description in the layout documents store it: 92 little-endian bytes.

#include <array>
#include <cstdint>
#include <string>

namespace Velmara {

struct LOGFONTW {
  std::int32_t lfHeight = 0;
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  // 32 UTF-16 units, NUL-terminated; units after the NUL are kept as they are.
  std::array<char16_t, 32> lfFaceName{};

  bool operator==(const LOGFONTW&) const = default;

  // The face name up to its NUL, as a wide text.
  std::wstring FaceName() const;
  // Sets the face name (at most 31 units, the rest zero).
  void SetFaceName(const std::wstring& name);
};

inline constexpr std::size_t kLogFontBytes = 92;
inline constexpr std::size_t kLogFont60Bytes = 60;

std::array<std::uint8_t, kLogFontBytes> ToBytes92(const LOGFONTW& font);
LOGFONTW FromBytes92(const std::uint8_t* bytes);
// The first 28 bytes, then the face name as 32 one-byte low halves.
std::array<std::uint8_t, kLogFont60Bytes> ToBytes60(const LOGFONTW& font);
// Face bytes 0x80 to 0xFF are taken as Latin-1 characters.
LOGFONTW FromBytes60(const std::uint8_t* bytes);

// The default fonts: options and status views (A), graph (G), program view (P).
LOGFONTW DefaultFontA();
LOGFONTW DefaultFontG();
LOGFONTW DefaultFontP();

}  // namespace Velmara
