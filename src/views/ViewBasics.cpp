/*
 * Strips mnemonic marks and accelerators from menu texts, and turns a document's stored colour and
 * font records into the plain values the views' widgets take.
 */
#include "views/ViewBasics.hpp"

#include <cstdlib>

namespace Velmara {

std::wstring PlainMenuText(const std::wstring& text) {
  std::wstring plain;
  // With no tab, find gives npos, so substr keeps the whole text.
  const std::wstring head = text.substr(0, text.find(L'\t'));
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (head[i] != L'&') {
      plain += head[i];
    } else if (i + 1 < head.size() && head[i + 1] == L'&') {
      plain += L'&';
      // Skips the second mark of a pair; a lone "&" adds nothing, so a trailing "&" is dropped
      // too.
      ++i;
    }
  }
  while (!plain.empty() && plain.back() == L' ') plain.pop_back();
  return plain;
}


Rgb RgbOfColorRef(unsigned long colour) {
  return {static_cast<std::uint8_t>(colour & 0xFF), static_cast<std::uint8_t>((colour >> 8) & 0xFF),
          static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
}

FontSpec FontSpecOf(const LOGFONTW& font) {
  FontSpec spec;
  spec.face_ = font.FaceName();
  if (font.lfHeight == 0) {
    spec.height_ = std::abs(DefaultFontA().lfHeight);
  } else {
    spec.height_ = std::abs(font.lfHeight);
    spec.cellHeight_ = font.lfHeight > 0;
  }
  // A weight of 0 or below gives 400, and anything above 900 is capped: 1000 gives 900.
  spec.weight_ = font.lfWeight <= 0 ? 400 : font.lfWeight > 900 ? 900 : font.lfWeight;
  spec.italic_ = font.lfItalic != 0;
  spec.underline_ = font.lfUnderline != 0;
  spec.strikeOut_ = font.lfStrikeOut != 0;
  return spec;
}

}  // namespace Velmara
