/*
 * Checks the templated input dialog by driving it without showing it: a test types into its field,
 * calls accept, and reads back the parsed value and the message shown when the text is refused.
 * Integers must parse in full and fit an int, floats are shown and read back, text fields take any
 * input including an empty one. Asking through the modal helper is answered by a scripted
 * responder, so cancelling can be checked without a user.
 */
#include "dialogs/MFCInputDlg.hpp"

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include "OffscreenApplication.hpp"
#include "ShippedCatalogue.hpp"
#include "framework/Modal.hpp"

namespace Velmara {
namespace {

class MFCInputDlgTest : public ::testing::Test {
 protected:
  // Each test in the suite builds real widgets, which need an application object that has already
  // been started offscreen.
  static void SetUpTestSuite() { Velmara::Test::StartOffscreenApplication(); }
  // The OK and Cancel texts come from the dictionary.
  void SetUp() override { ASSERT_TRUE(Velmara::Test::UseShippedCatalogue()); }

  // Types the text, presses OK; the message that kept the dialog open, if any.
  template <class T>
  static QString Type(MFCInputDlg<T>& dialog, const char* text) {
    // Calling accept on a refused text leaves the result unset, so the Accepted check tells a
    // taken value apart from a message kept on screen.
    dialog.Field()->setText(text);
    dialog.accept();
    return dialog.result() == QDialog::Accepted ? QString() : dialog.Message();
  }
};

// Each case builds a fresh dialog, so a refused text is never read against a value left by an
// earlier case.
TEST_F(MFCInputDlgTest, IntegersAreReadWholeOrRefused) {
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {{"12", 12}, {" -3 ", -3}, {"1.5", std::nullopt}, {"", std::nullopt}, {"99999999999", std::nullopt}};

  for (const auto& c : cases) {
    MFCInputDlg<int> dialog(L"Rows", L"Rows per column", 7);
    const QString message = Type(dialog, c.text);
    EXPECT_EQ(dialog.Value(), c.value) << c.text;
    // A refused text must leave no value and show the integer message, while an accepted one
    // leaves the message empty.
    EXPECT_EQ(message, c.value ? QString() : QString("Please enter an integer.")) << c.text;
  }
}

TEST_F(MFCInputDlgTest, FloatsAndTextsAreRead) {
  MFCInputDlg<float> angle(L"Angle", L"Graphic date angle", 45.5f);
  // The field is read before anything is typed, so it holds the initial 45.5 as the dialog
  // formatted it.
  const QString shown = angle.Field()->text();
  const QString refused = Type(angle, "steep");
  // The second Type on the same dialog shows that an earlier refusal does not block a later valid
  // entry.
  const QString accepted = Type(angle, "-30.25");
  MFCInputDlg<std::wstring> format(L"Format", L"Date format", L"%Y");

  // An empty text is accepted for a string dialog, unlike the integer case, and yields an empty
  // string.
  const QString text = Type(format, "");

  EXPECT_EQ(shown, "45.5");
  EXPECT_EQ(refused, "Please enter a number.");
  EXPECT_EQ(accepted, QString());
  EXPECT_EQ(angle.Value(), -30.25f);
  EXPECT_EQ(text, QString());
  EXPECT_EQ(format.Value(), std::wstring());
}

TEST_F(MFCInputDlgTest, CancelGivesNothing) {
  // The responder stands in for the user on the modal call: it puts a valid "5" in the field and
  // then answers Rejected, so the valid text must still be ignored.
  ScopedModalResponder cancel([](QDialog& dialog) {
    static_cast<MFCInputDlg<int>&>(dialog).Field()->setText("5");
    return static_cast<int>(QDialog::Rejected);
  });

  EXPECT_EQ(MFCInputDlg<int>::Ask(L"Rows", L"Rows per column", 7), std::nullopt);
}

}  // namespace
}  // namespace Velmara
