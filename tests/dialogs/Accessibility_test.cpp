// Every field of the dialogs has a label that is its buddy, and the field's accessible name
// is that label's text.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "OffscreenApplication.hpp"
#include "ShippedCatalogue.hpp"
#include "dialogs/FromToPick.hpp"
#include "dialogs/InstrEdit.hpp"
#include "dialogs/InstrEditGlobal.hpp"
#include "dialogs/MFCInputDlg.hpp"
#include "network/Node.hpp"

namespace Velmara {
namespace {

// Every '&' is removed and the ends are trimmed, e.g. " &Rows " becomes "Rows".
QString Plain(QString text) { return text.remove(QLatin1Char('&')).trimmed(); }

// The fields a person types in or picks from; the line edit inside a spin box or a combo
// box is part of its owner.
bool IsField(const QWidget* w) {
  // A spin box or a combo box counts as one field; a line edit counts only when its parent is
  // neither, so the edit inside them is not counted a second time.
  if (qobject_cast<const QAbstractSpinBox*>(w) != nullptr || qobject_cast<const QComboBox*>(w) != nullptr)
    return true;
  return qobject_cast<const QLineEdit*>(w) != nullptr && qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) == nullptr &&
         qobject_cast<const QComboBox*>(w->parentWidget()) == nullptr;
}

// make builds a fresh dialog on every call, so each test case owns its own dialog.
struct DialogCase {
  const char* what;
  std::function<std::unique_ptr<QDialog>()> make;
};

class DialogFields : public ::testing::TestWithParam<DialogCase> {
 protected:
  // The offscreen application is started once for the whole suite, before any widget is created;
  // SetUp then loads the shipped catalogue before each case.
  static void SetUpTestSuite() { Velmara::Test::StartOffscreenApplication(); }
  void SetUp() override { ASSERT_TRUE(Velmara::Test::UseShippedCatalogue()); }
};

TEST_P(DialogFields, EachFieldHasItsLabelAsBuddyAndAccessibleName) {
  const std::unique_ptr<QDialog> dialog = GetParam().make();
  int fields = 0;
  // findChildren searches recursively, so fields inside nested layouts and group widgets are
  // checked too.
  for (QWidget* field : dialog->findChildren<QWidget*>()) {
    if (!IsField(field)) continue;
    ++fields;
    SCOPED_TRACE(std::string(field->metaObject()->className()) + " " + field->objectName().toStdString());
    const QLabel* label = nullptr;
    // If several labels name the same field as their buddy, the last one found is the one
    // compared.
    for (const QLabel* l : dialog->findChildren<QLabel*>())
      if (l->buddy() == field) label = l;
    ASSERT_NE(label, nullptr) << "no label names this field";
    EXPECT_FALSE(field->accessibleName().isEmpty());
    EXPECT_EQ(field->accessibleName().toStdString(), Plain(label->text()).toStdString());
  }
  // Without this check, a dialog with no fields would pass without testing anything.
  EXPECT_GT(fields, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogFields,
    ::testing::Values(
        DialogCase{"edit instrument",
                   [] {
                     Node node(L"K631B5");
                     return std::unique_ptr<QDialog>(new InstrEdit(12, node, true, false));
                   }},
        DialogCase{"global options", [] { return std::unique_ptr<QDialog>(new InstrEditGlobal(NetOptions{})); }},
        DialogCase{"input", [] { return std::unique_ptr<QDialog>(new MFCInputDlg<int>(L"Rows", L"Rows per column", 7)); }},
        DialogCase{"period", [] {
                     const PeriodDialogTexts texts =
                         PeriodDialogTextsOf(true, [](const StaticDictInd& token) { return token.Text(); });
                     return std::unique_ptr<QDialog>(new FromToPick(1299236400, true, texts));
                   }}),
    [](const ::testing::TestParamInfo<DialogCase>& param) {
      // Spaces are replaced with underscores because test parameter names may contain only
      // letters, digits and underscores, e.g. "edit instrument" becomes edit_instrument.
      std::string name = param.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

}  // namespace
}  // namespace Velmara
