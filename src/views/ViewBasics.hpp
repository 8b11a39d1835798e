#pragma once
// Plain drawing values the views' rules hand to their widgets: colours, rectangles in the
// views' 0.1 mm units (y pointing up) and fonts made from a document's font record.

#include <cstdint>
#include <string>

#include "document/LOGFONTW.hpp"
#include "document/StatusRow.hpp"

namespace Velmara {

// A menu text as a sentence: mnemonic marks "&" dropped ("&&" gives "&") and the
// accelerator after the tab cut off: "&Edit\tCtrl+E" gives "Edit".
std::wstring PlainMenuText(const std::wstring& text);

// A stored colour is 0x00BBGGRR.
Rgb RgbOfColorRef(unsigned long colour);

// A rectangle in 0.1 mm, y up: top is greater than bottom.
struct RectL {
  int left_ = 0;
  int top_ = 0;
  int right_ = 0;
  int bottom_ = 0;
  bool operator==(const RectL&) const = default;
};

// What a widget needs to make the font of a font record in the views' 0.1 mm units.
struct FontSpec {
  std::wstring face_;
  int height_ = 0;          // 0.1 mm
  bool cellHeight_ = false;  // height of the whole cell, else of the characters
  int weight_ = 400;         // 100..900, 400 normal, 700 bold
  bool italic_ = false;
  bool underline_ = false;
  bool strikeOut_ = false;
  bool operator==(const FontSpec&) const = default;
};

// A record's height is in the views' logical units: negative for the character height,
// positive for the cell height, 0 for the default font's height. Weight 0 is normal.
FontSpec FontSpecOf(const LOGFONTW& font);

}  // namespace Velmara
