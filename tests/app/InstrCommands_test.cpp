// The Edit, Add and Global options commands through their dialogs, as a person answers them:
// what the dialogs accept reaches the document.

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "StartedProgram.hpp"
#include "app/AppDialogs.hpp"
#include "app/AppMenus.hpp"
#include "app/DocHost.hpp"
#include "app/TheApp.hpp"
#include "catalogue/InstrTables.hpp"
#include "dialogs/EOMore.hpp"
#include "dialogs/InstrEdit.hpp"
#include "dialogs/InstrEditGlobal.hpp"
#include "framework/DialogBuilder.hpp"
#include "framework/MdiMainFrame.hpp"
#include "framework/Modal.hpp"

namespace Velmara {
namespace {

using Test::Started;

// Finds a dialog field by its object name, which is the control id written in decimal.
QLineEdit* Field(QDialog& dialog, int id) {
  return dialog.findChild<QLineEdit*>(QString::number(id));
}

// Picks the first entry of every choice, fills the edit dialog and, through More, the
// advanced options dialog; every other box is answered No.
struct Person {
  // Typed into the name field. AddOpensTheEditDialogOnTheNewInstrument checks for it too.
  std::wstring name = L"Cold room 7";
  QString interval = "45";
  // When true, More is pressed before the edit dialog is accepted, which opens the EOMore dialog.
  bool openMore = true;
  int editDialogs = 0;
  // Recorded so the test can find the label in the node's VIPOSt() at the same position.
  std::size_t labelled = 0;  // the parameter position whose status label was typed
  // Answers every modal dialog by its type. Built choice dialogs take entry 0 and are accepted.
  ScopedModalResponder responder{[this](QDialog& dialog) -> int {
    if (auto* built = qobject_cast<BuiltDialog*>(&dialog)) {
      built->SetValue(Ctl::kChoice, 0);
      return QDialog::Accepted;
    }
    if (auto* more = qobject_cast<EOMore*>(&dialog)) {
      while (more->Table().ControlId(labelled, 3) == 0) ++labelled;  // pads have no row
      // Column 3 of the first position that has a control is typed "First label".
      qobject_cast<QLineEdit*>(more->Control(more->Table().ControlId(labelled, 3)))->setText("First label");
      more->accept();
      return more->result();
    }
    if (auto* edit = qobject_cast<InstrEdit*>(&dialog)) {
      ++editDialogs;
      Field(*edit, EditId::kName)->setText(QString::fromStdWString(name));
      Field(*edit, EditId::kXs)->setText(interval);
      if (openMore) edit->More();
      edit->accept();
      // Returns the dialog's own result, so a refusal inside accept() shows up as a result that is
      // not Accepted.
      return edit->result();
    }
    if (auto* global = qobject_cast<InstrEditGlobal*>(&dialog)) {
      Field(*global, GlobalId::kBlackout)->setText("900");
      global->accept();
      return global->result();
    }
    // Any other dialog, such as a message box, is answered No.
    return QMessageBox::No;
  }};
};

TEST(InstrCommands, EditStoresWhatTheDialogsAccepted) {
  Started s;
  ASSERT_TRUE(s.Doc().AddInstrument(7, InstrCodes().front()));
  Person person;

  s.app.Frame().RunCommand(Cmd::kEdit);

  ASSERT_TRUE(s.Doc().NodeOptions(7).has_value());
  EXPECT_EQ(person.editDialogs, 1);
  EXPECT_EQ(s.Doc().NodeOptions(7)->nm_, L"Cold room 7");
  EXPECT_EQ(s.Doc().NodeOptions(7)->xs_, 45);
  // The label typed in EOMore must be stored on the node at the recorded position.
  EXPECT_EQ(s.Doc().FindNode(7)->VIPOSt()[person.labelled].stTextOpt_, L"First label");
}

class SupervisorRights : public ::testing::TestWithParam<bool> {};

// Parameter true sets a supervisor password first. The test expects the column-15 control in
// EOMore to be enabled only when no password is set.
TEST_P(SupervisorRights, EnableTheFreeSwitchOfSettingsInTheAdvancedOptions) {
  const bool password = GetParam();
  Started s;
  ASSERT_TRUE(s.Doc().AddInstrument(7, InstrCodes().front()));
  if (password) {
    ASSERT_TRUE(s.Doc().ChangePassword(Role::Supervisor, L"", L"boss", L"boss"));
  }
  std::optional<bool> freeEnabled;
  ScopedModalResponder person([&](QDialog& dialog) -> int {
    if (auto* built = qobject_cast<BuiltDialog*>(&dialog)) {
      built->SetValue(Ctl::kChoice, 0);
      return QDialog::Accepted;
    }
    // More opens EOMore from within the edit dialog's handling. Both then return Rejected, so
    // nothing is stored.
    if (auto* edit = qobject_cast<InstrEdit*>(&dialog)) edit->More();
    if (auto* more = qobject_cast<EOMore*>(&dialog)) {
      const Node& node = *s.Doc().FindNode(7);
      // Stops at the first parameter that is set, is not IsMaNetAdd, and has a column-15 control.
      for (std::size_t i = 0; i < node.Params().size() && !freeEnabled; ++i) {
        const int id = more->Table().ControlId(i, 15);
        if (node.Params()[i]->IsSet() && !node.Params()[i]->IsMaNetAdd() && id != 0)
          freeEnabled = more->Control(id)->isEnabled();
      }
    }
    return QDialog::Rejected;
  });

  s.app.Frame().RunCommand(Cmd::kEdit);

  ASSERT_TRUE(freeEnabled.has_value());
  EXPECT_EQ(*freeEnabled, !password);
}

INSTANTIATE_TEST_SUITE_P(InstrCommands, SupervisorRights, ::testing::Bool());

TEST(InstrCommands, ARefusedIntervalStoresNothing) {
  Started s;
  ASSERT_TRUE(s.Doc().AddInstrument(7, InstrCodes().front()));
  const NodeOpt before = *s.Doc().NodeOptions(7);
  Person person;
  // The test expects the node options to stay exactly as they were.
  person.interval = "0";  // refused: the dialog stays open, and the person cancels
  person.openMore = false;

  s.app.Frame().RunCommand(Cmd::kEdit);

  EXPECT_EQ(*s.Doc().NodeOptions(7), before);
}

TEST(InstrCommands, AddOpensTheEditDialogOnTheNewInstrument) {
  Started s;
  Person person;
  person.openMore = false;

  s.app.Frame().RunCommand(Cmd::kAdd);

  // Add must create exactly one instrument, at whatever address it picks.
  const std::vector<int> addresses = s.Doc().Addresses();
  ASSERT_EQ(addresses.size(), 1u);
  EXPECT_EQ(person.editDialogs, 1);
  EXPECT_EQ(s.Doc().NodeOptions(addresses[0])->nm_, L"Cold room 7");
}

// Remove asks first, naming the instrument; only Yes removes it.
TEST(InstrCommands, RemoveAsksNamingTheInstrumentAndOnlyYesRemovesIt) {
  Started s;
  ASSERT_TRUE(s.Doc().AddInstrument(7, L"K631B5"));
  // No runs first, so the instrument is still there for the Yes pass.
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    QStringList asked;
    const ScopedModalResponder responder([&](QDialog& dialog) -> int {
      if (auto* built = qobject_cast<BuiltDialog*>(&dialog)) {
        built->SetValue(Ctl::kChoice, 0);
        return QDialog::Accepted;
      }
      // Only message box texts are recorded. The choice dialog is answered above.
      if (auto* box = qobject_cast<QMessageBox*>(&dialog)) asked << box->text();
      return yes ? QMessageBox::Yes : QMessageBox::No;
    });

    s.app.Frame().RunCommand(Cmd::kRemove);

    ASSERT_EQ(asked.size(), 1);
    // The address is shown as three digits with leading zeros.
    EXPECT_EQ(asked[0].toStdString(),
              "Remove instrument 007 \"New instrument\" from the network? Its master log stays in the document's folder.");
    EXPECT_EQ(s.Doc().HasNode(7), !yes);
  }
}

TEST(InstrCommands, GlobalOptionsReachTheDocument) {
  Started s;
  Person person;

  s.app.Frame().RunCommand(Cmd::kGlobal);

  // The 900 typed into the blackout field is expected in intNetAlarm_, and the document is marked
  // modified.
  EXPECT_EQ(s.Doc().NetworkOptions().intNetAlarm_, 900);
  EXPECT_TRUE(s.Doc().Modified());
}

}  // namespace
}  // namespace Velmara
