/*
 * Tests the control helpers against FakeDialog, which records texts and visibility per control id
 * and answers presence and check state from id sets. When a control id is missing, each helper
 * throws a logic_error whose message names that helper. When the control is present, the call
 * reaches it. SetDialogTexts writes translated texts only to the controls the dialog has.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "ShippedCatalogue.hpp"
#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "dialogs/DialogControls.hpp"
#include "dialogs/GlobalOptionsRules.hpp"

namespace Velmara {
namespace {

// Only ids in ids_ count as present, and only ids in checked_ read as checked.
class FakeDialog : public DialogControls {
 public:
  explicit FakeDialog(std::set<int> ids) : ids_(std::move(ids)) {}
  bool HasControl(int id) const override { return ids_.count(id) != 0; }
  void SetText(int id, const std::wstring& text) override { texts_[id] = text; }
  bool Checked(int id) const override { return checked_.count(id) != 0; }
  void SetVisible(int id, bool visible) override { visible_[id] = visible; }

  std::set<int> ids_, checked_;
  std::map<int, std::wstring> texts_;
  std::map<int, bool> visible_;
};

// Returns the message of a caught logic_error, or "no error" if f returns normally.
std::string ErrorText(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "no error";
}

TEST(DialogControls, MissingControlsRaiseTheirOwnTexts) {
  FakeDialog dlg({7});

  EXPECT_EQ(ErrorText([&] { EditSetText(dlg, 8, L"x"); }),
            "In VL::EditSetText(CDialog* pDlg,int id,std::wstring text)");
  EXPECT_EQ(ErrorText([&] { ButtonGetCheck(dlg, 8); }), "In VL::ButtonGetCheck(CWnd* pWnd,int id)");
  EXPECT_EQ(ErrorText([&] { EditSetVisible(dlg, 8, false); }),
            "In VL::EditSetVisible(CWnd* pWnd,int id,bool visible)");
}

TEST(DialogControls, PresentControlsAreReachedAndTextsTranslated) {
  ASSERT_TRUE(Velmara::Test::UseShippedCatalogue());
  FakeDialog dlg({1201, 1204, 1207, 1210});
  dlg.checked_.insert(1204);

  // Only four of the listed controls exist in the fake dialog, so exactly four texts are written.
  SetDialogTexts(dlg, GlobalOptionsTexts().data(), GlobalOptionsTexts().size());
  EditSetVisible(dlg, 1210, false);

  EXPECT_TRUE(ButtonGetCheck(dlg, 1204));
  EXPECT_FALSE(ButtonGetCheck(dlg, 1201));
  EXPECT_EQ(dlg.texts_[1210], Translate(CTW_ID_GLOB_OPT_NET_ALARM_EN));
  EXPECT_EQ(dlg.texts_.size(), 4u);
  EXPECT_FALSE(dlg.visible_[1210]);
}

}  // namespace
}  // namespace Velmara
