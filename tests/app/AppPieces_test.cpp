#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppDialogs.hpp"
#include "app/AppMenus.hpp"
#include "app/FontRecord.hpp"
#include "document/LOGFONTW.hpp"

namespace Velmara {
namespace {

TEST(AppPieces, DocumentMenuKeepsFormatOptionsAtEditEntry14) {
  const MenuTable& menu = DocumentMenu();
  // The Edit popup's direct entries, counting the sub-popup as one.
  std::vector<const MenuEntry*> edit;
  int depth = 0;
  int popup = -1;
  for (const MenuEntry& e : menu) {
    if (e.kind_ == MenuEntry::Kind::Popup) {
      if (depth == 0) ++popup;
      if (depth == 1 && popup == 1) edit.push_back(&e);
      ++depth;
    } else if (e.kind_ == MenuEntry::Kind::End) {
      --depth;
    } else if (depth == 1 && popup == 1) {
      edit.push_back(&e);
    }
  }

  EXPECT_EQ(CheckMenuTable(menu), "");
  EXPECT_EQ(TopPopupCount(menu), 5);
  EXPECT_EQ(TopPopupCount(MainMenu()), 3);
  ASSERT_EQ(edit.size(), 22u);
  EXPECT_EQ(edit[14]->key_, "CTW_POP_Format_options");
}

TEST(AppPieces, FontRecordAndColourSurviveTheQtForm) {
  LOGFONTW record;
  record.lfHeight = -17;
  record.lfWeight = 700;
  record.lfItalic = 1;
  record.SetFaceName(L"DejaVu Sans");

  LOGFONTW back;
  FillRecord(FontOf(record), back);

  EXPECT_EQ(back.lfHeight, -17);
  EXPECT_EQ(back.lfWeight, 700);
  EXPECT_EQ(back.lfItalic, 1);
  EXPECT_EQ(back.FaceName(), L"DejaVu Sans");
  EXPECT_EQ(RgbOf(ColourOf(0x00336699)), 0x00336699u);
  EXPECT_EQ(ColourOf(0x000000FF), QColor(255, 0, 0));
}

TEST(AppPieces, VersionTextOfTheAboutBox) { EXPECT_EQ(VersionText(), QString("doc K650B4 rev 10.01")); }

}  // namespace
}  // namespace Velmara
