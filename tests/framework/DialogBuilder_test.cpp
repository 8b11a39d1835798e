/*
 * Tests BuiltDialog, which builds one control for each DialogField of a DialogSpec. It fills in
 * start values, looks up the title through a TextProvider key, and clamps numbers to their range.
 * Run goes through the modal machinery, where a ScopedModalResponder plays the person: it sets
 * values, presses a button and returns the result. Other tests check the title-width rule, through
 * DialogWidthForTitle and through RunModal for hand-made dialogs.
 */
#include "framework/DialogBuilder.hpp"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "framework/Modal.hpp"

namespace Velmara {
namespace {

constexpr int kOld = 1213;
constexpr int kNew = 1214;
constexpr int kRows = 1;
constexpr int kAlign = 2;
constexpr int kLanguage = 3;

DialogSpec PasswordAndOptions() {
  using K = DialogField::Kind;
  // Each field gives kind, id, label, text key, start value, minimum, maximum and choices; rows
  // per column may range from 1 to 200.
  return DialogSpec{
      "Password",
      "PASS_TITLE",
      {{K::Label, 0, "Type the passwords", "", {}, 0, 0, {}},
       {K::Password, kOld, "Old password", "OLD", QString("x"), 0, 0, {}},
       {K::Text, kNew, "New password", "", {}, 0, 0, {}},
       {K::Number, kRows, "Rows per column", "", 44, 1, 200, {}},
       {K::Check, kAlign, "Date right alignment", "", true, 0, 0, {}},
       {K::Choice, kLanguage, "Language", "", 1, 0, 0, {"English", "Italiano"}}},
      {{QDialog::Accepted, "OK", "OK", true}, {QDialog::Rejected, "Cancel", "", false}}};
}

TEST(BuiltDialog, ControlsHaveTheirStartValuesTranslatedLabelsAndMasks) {
  // Unknown keys give an empty string, so only the title is replaced and the labels keep their own
  // text.
  const TextProvider texts = [](const std::string& key) -> QString {
    if (key == "PASS_TITLE") return "Parola chiave";
    return {};
  };

  BuiltDialog dialog(PasswordAndOptions(), texts);

  EXPECT_EQ(dialog.windowTitle(), "Parola chiave");
  EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.Control(kOld))->echoMode(), QLineEdit::Password);
  EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.Control(kNew))->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(dialog.Value(kOld), QVariant(QString("x")));
  EXPECT_EQ(dialog.Value(kRows), QVariant(44));
  EXPECT_EQ(dialog.Value(kAlign), QVariant(true));
  EXPECT_EQ(dialog.Value(kLanguage), QVariant(1));
  // An id with no field gives nullptr rather than throwing.
  EXPECT_EQ(dialog.Control(999), nullptr);
}

TEST(BuiltDialog, WidthForTitleLeavesRoomForTheTitleBarsButtons) {
  struct Case {
    int text, bar, width;
  };
  // A zero text width still leaves room for the bar's buttons (120 from a bar of 20), and negative
  // inputs give 0.
  const Case cases[] = {{300, 20, 450}, {0, 20, 120}, {300, 0, 330}, {-5, -5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);

    EXPECT_EQ(DialogWidthForTitle(c.text, c.bar), c.width);
  }
}

// A pick dialog of one short line under a long title is made wide enough for the title.
TEST(BuiltDialog, ALongTitleWidensAShortDialog) {
  using K = DialogField::Kind;
  const DialogSpec spec{"Please select an instrument - Norvane Monitor",
                        "",
                        {{K::Choice, 1, "", "", 0, 0, 0, {"007"}}},
                        {{QDialog::Accepted, "OK", "", true}}};

  BuiltDialog dialog(spec);
  // The title is measured in a bold copy of the dialog font, and the dialog must be strictly wider
  // than that.
  QFont bold = dialog.font();
  bold.setBold(true);

  EXPECT_GT(dialog.minimumWidth(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()));
  EXPECT_GE(dialog.minimumWidth(), dialog.minimumSizeHint().width());
}

// Dialogs laid out by hand (the period pick) get the same room when they run; a message box
// keeps its own size.
TEST(RunModal, WidensEveryDialogForItsWholeTitle) {
  QDialog plain;
  plain.setWindowTitle(QStringLiteral("Select the graphic's period - plant.vlxd - Ripening room"));
  QMessageBox box(QMessageBox::Information, QStringLiteral("Norvane Monitor"), QStringLiteral("Saved."));
  const int boxBefore = box.minimumWidth();
  // Every dialog is rejected without being shown, so each RunModal returns at once after any
  // widening.
  ScopedModalResponder person([](QDialog&) { return static_cast<int>(QDialog::Rejected); });

  RunModal(plain);
  RunModal(box);

  QFont bold = plain.font();
  bold.setBold(true);
  EXPECT_GT(plain.minimumWidth(), QFontMetrics(bold).horizontalAdvance(plain.windowTitle()));
  // A message box must keep the minimum width it had.
  EXPECT_EQ(box.minimumWidth(), boxBefore);
}

TEST(BuiltDialog, RunGivesThePressedButtonAndTheTypedValues) {
  BuiltDialog dialog(PasswordAndOptions());
  ScopedModalResponder person([](QDialog& d) {
    auto& built = dynamic_cast<BuiltDialog&>(d);
    built.SetValue(kOld, "secret");
    // The number field's range is 1 to 200, so 500 reads back as 200.
    built.SetValue(kRows, 500);  // beyond the range: held at its end
    built.SetValue(kAlign, false);
    built.SetValue(kLanguage, 0);
    built.Press(QDialog::Accepted);
    // Press sets the dialog's result, which the responder hands back as Run's return value.
    return built.result();
  });

  const int result = dialog.Run();

  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dialog.Value(kOld), QVariant(QString("secret")));
  EXPECT_EQ(dialog.Value(kRows), QVariant(200));
  EXPECT_EQ(dialog.Value(kAlign), QVariant(false));
  EXPECT_EQ(dialog.Value(kLanguage), QVariant(0));
}

TEST(BuiltDialog, CancelReturnsItsOwnResult) {
  BuiltDialog dialog(PasswordAndOptions());
  ScopedModalResponder person([](QDialog& d) {
    dynamic_cast<BuiltDialog&>(d).Press(QDialog::Rejected);
    return d.result();
  });

  EXPECT_EQ(dialog.Run(), QDialog::Rejected);
}

// An editable choice gives its text, chosen or typed; a plain one its index.
TEST(BuiltDialog, EditableChoiceGivesTheTypedOrChosenText) {
  using K = DialogField::Kind;
  constexpr int kPick = 9;
  BuiltDialog dialog(DialogSpec{"Pick", "", {{K::EditableChoice, kPick, "Instrument", "", 0, 0, 0, {"007 - A", "012 - B"}}}, {}});
  auto* combo = qobject_cast<QComboBox*>(dialog.Control(kPick));
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(combo->isEditable());

  // The start value 0 selects entry 0 and reads back as its text. An integer SetValue picks an
  // entry by index, while a string becomes typed text.
  EXPECT_EQ(dialog.Value(kPick), QVariant(QString("007 - A")));
  dialog.SetValue(kPick, 1);
  EXPECT_EQ(dialog.Value(kPick), QVariant(QString("012 - B")));
  dialog.SetValue(kPick, QString("12"));
  EXPECT_EQ(dialog.Value(kPick), QVariant(QString("12")));
  EXPECT_EQ(combo->count(), 2);  // a typed text is no new entry
}

// A text field is wide enough for its whole start text (a date format, say).
TEST(BuiltDialog, TextFieldShowsItsWholeStartText) {
  using K = DialogField::Kind;
  for (const QString& text : {QString("%Y"), QString("%d/%m/%Y %H:%M:%S  %A %B")}) {
    BuiltDialog dialog(DialogSpec{"Date format", "", {{K::Text, 5, "Date format", "", text, 0, 0, {}}}, {}});
    // Shown first so that the layout gives the edit its real width before contentsRect is
    // measured.
    dialog.show();
    auto* edit = qobject_cast<QLineEdit*>(dialog.Control(5));
    ASSERT_NE(edit, nullptr);
    EXPECT_GE(edit->contentsRect().width(), edit->fontMetrics().horizontalAdvance(text)) << text.toStdString();
  }
}

}  // namespace
}  // namespace Velmara
