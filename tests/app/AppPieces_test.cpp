#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppDialogs.hpp"
#include "app/AppMenus.hpp"
#include "app/AppText.hpp"
#include "catalogue/Dictionary.hpp"
#include "base/ProgramFolder.hpp"
#include "catalogue/LoadXmlResources.hpp"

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

TEST(AppPieces, VersionTextOfTheAboutBox) { EXPECT_EQ(VersionText(), QString("doc K650B4 rev 10.01")); }

// Without an installed theme icon the windows still get the program's own picture, at the
// small size of a title bar and the large one of a task switcher.
TEST(AppPieces, ProgramIconHasTheTitleBarAndSwitcherSizes) {
  const QIcon icon = ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  for (const int size : {16, 256}) {
    const QPixmap picture = icon.pixmap(size, size);
    EXPECT_FALSE(picture.isNull()) << size;
    EXPECT_EQ(picture.width(), size);
  }
}

// The login outcome and the remove question speak the language of the moment.
TEST(AppPieces, LoginAndRemoveTextsFollowTheLanguage) {
  struct Case {
    int language;
    QString supervisorIn, userWrong, remove;
  };
  const Case cases[] = {
      {0, "Logged in as supervisor.", "Wrong password: not logged in as user.",
       "Remove instrument 007 \"Cold room\" from the network? Its master log stays in the document's folder."},
      {1, "Accesso eseguito come supervisore.", "Password errata: accesso come utente non eseguito.",
       "Togliere lo strumento 007 \"Cold room\" dalla rete? Il suo registro principale resta nella cartella del "
       "documento."},
  };
  ASSERT_EQ(LoadXmlResources(ResourceFolder(), false), L"");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    SetCurrentLanguage(c.language);
    EXPECT_EQ(LoginOutcomeText(true, true), c.supervisorIn);
    EXPECT_EQ(LoginOutcomeText(false, false), c.userWrong);
    EXPECT_EQ(RemoveQuestion(7, L"Cold room"), c.remove);
  }
  SetCurrentLanguage(0);
}

}  // namespace
}  // namespace Velmara
