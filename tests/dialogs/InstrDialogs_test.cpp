// The instrument dialogs' widgets on the offscreen platform: the edit dialog 141, the global
// options dialog 143 and the advanced options dialog, on the shipped models.

#include <gtest/gtest.h>

#include <memory>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include "OffscreenApplication.hpp"
#include "ShippedCatalogue.hpp"
#include "dialogs/EOMore.hpp"
#include "dialogs/InstrEdit.hpp"
#include "dialogs/InstrEditGlobal.hpp"
#include "framework/Modal.hpp"

namespace Velmara {
namespace {

using namespace EditId;

// Fixture shared by the widget tests: one offscreen application for the suite, the shipped model
// catalogue loaded before each test, and casts for reading and clicking controls by id.
class InstrDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Velmara::Test::StartOffscreenApplication(); }
  void SetUp() override { ASSERT_TRUE(Velmara::Test::UseShippedCatalogue()); }

  static QLineEdit* Edit(QWidget* w) { return qobject_cast<QLineEdit*>(w); }
  // The control must be a button, since the result of the cast is not checked.
  static void Click(QWidget* w) { qobject_cast<QAbstractButton*>(w)->click(); }
};

// Records the text of every message box and answers OK.
struct Messages {
  QStringList said;
  // Members are built in declaration order and destroyed in reverse, so said exists before the
  // responder can write to it and outlives it.
  ScopedModalResponder responder{[this](QDialog& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) said << box->text();
    // Every modal dialog, message box or not, is answered with OK.
    return static_cast<int>(QMessageBox::Ok);
  }};
};

TEST_F(InstrDialogs, EditDefaultKeepsTheTypedNameAndShowsFreshOptions) {
  Node node(L"K631B5");
  NodeOpt o;
  o.nm_ = L"Cold room";
  o.xs_ = 90;
  o.ps_ = 129600;
  node.SetOpt(o);
  node.St().xn_ = 1700000000;
  // The last argument selects the interval display. The print interval shows in days in both
  // displays, which is why kPs reads 7 here.
  InstrEdit dialog(12, node, true, false);
  Edit(dialog.Control(kName))->setText("Typed");
  Edit(dialog.Control(kYs))->setText("5");

  // Default resets the options but keeps the name typed so far: the typed 5 gives way to the
  // default, the print interval goes from 1.5 days back to 7, and the next reading time drops to
  // 0.
  Click(dialog.Control(kDefault));

  EXPECT_EQ(Edit(dialog.Control(kName))->text(), "Typed");
  EXPECT_EQ(Edit(dialog.Control(kXs))->text(), "30");
  EXPECT_EQ(Edit(dialog.Control(kYs))->text(), QString::number(NodeOpt{}.ys_));
  EXPECT_EQ(Edit(dialog.Control(kPs))->text(), "7");
  EXPECT_EQ(qobject_cast<QDateTimeEdit*>(dialog.Control(kXn))->dateTime().toSecsSinceEpoch(), 0);
  EXPECT_EQ(Edit(dialog.Control(kNumber))->text(), "12");
  EXPECT_EQ(dialog.windowTitle(), "Edit Instrument");
}

struct DaysCase {
  long stored;
  const char* shown;
  const char* typed;
  long read;
};

class PrintIntervalDays : public InstrDialogs, public ::testing::WithParamInterface<DaysCase> {};

TEST_P(PrintIntervalDays, ShowDaysAndStoreSeconds) {
  const DaysCase c = GetParam();
  Node node(L"K631B5");
  NodeOpt o;
  o.ps_ = c.stored;
  node.SetOpt(o);
  InstrEdit dialog(1, node, false, true);
  const QString shown = Edit(dialog.Control(kPs))->text();

  Edit(dialog.Control(kPs))->setText(c.typed);
  dialog.accept();

  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Copy().opt_.ps_, c.read);
}

INSTANTIATE_TEST_SUITE_P(InstrEdit, PrintIntervalDays,
                         ::testing::Values(DaysCase{604800, "7", "2.25", 194400},
                                           DaysCase{129600, "1.5", "1.5", 129600},
                                           DaysCase{28800, "0.333333", "0.333333", 28800},
                                           DaysCase{86400, "1", "366", 31622400}));

struct ZeroCase {
  int id;
  bool dayForm;
  const char* typed;
};

class ZeroInterval : public InstrDialogs, public ::testing::WithParamInterface<ZeroCase> {};

TEST_P(ZeroInterval, IsRefusedAndTheDialogStaysOpen) {
  const ZeroCase c = GetParam();
  Node node(L"K631B5");
  InstrEdit dialog(1, node, false, c.dayForm);
  dialog.show();
  Edit(dialog.Control(c.id))->setText(c.typed);
  Messages messages;

  // A refused zero shows exactly one message and leaves the dialog open; the copy keeps the node's
  // defaults, so nothing of the refused input was stored.
  Click(dialog.Control(kOk));

  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(messages.said.size(), 1);
  EXPECT_TRUE(messages.said[0].endsWith("an interval of 0 would switch this task off; enter at least 1 second."))
      << messages.said[0].toStdString();
  EXPECT_EQ(dialog.Copy().opt_, NodeOpt{});
  // The dialog is still shown after the refusal, so the test closes it itself.
  dialog.reject();
}

// In the day display both 0:00:00 and a bare 0 are zero, just like the plain 0.
INSTANTIATE_TEST_SUITE_P(InstrEdit, ZeroInterval,
                         ::testing::Values(ZeroCase{kXs, false, "0"}, ZeroCase{kHs, true, "0:00:00"},
                                           ZeroCase{kVs, true, "0"}, ZeroCase{kPs, false, "0"}));

TEST_F(InstrDialogs, EditShowsIntervalsInTheDocumentsDisplayAndTimesAsLocalDates) {
  Node node(L"K631B5");
  NodeOpt o;
  o.gs_ = 90061;
  node.SetOpt(o);
  node.St().hn_ = 1700000000;

  InstrEdit plain(1, node, false, false);
  InstrEdit days(1, node, false, true);
  // In the day display a duration is written as days, a space, then h:mm:ss, so 2 0:00:30 is 2 ×
  // 86400 + 30 = 172830 seconds.
  Edit(days.Control(kGs))->setText("2 0:00:30");
  days.accept();

  EXPECT_EQ(Edit(plain.Control(kGs))->text(), "90061");
  // Due times show as the local date and time of the stored seconds.
  EXPECT_EQ(qobject_cast<QDateTimeEdit*>(plain.Control(kHn))->dateTime(), QDateTime::fromSecsSinceEpoch(1700000000));
  EXPECT_EQ(qobject_cast<QDateTimeEdit*>(plain.Control(kHn))->displayFormat(), "yyyy-MM-dd HH:mm:ss");
  EXPECT_EQ(days.Copy().opt_.gs_, 2 * 86400 + 30);
  // Accepting keeps the node's stored due time in the copy.
  EXPECT_EQ(days.Copy().st_.hn_.load(), 1700000000);
}

struct GlobalCase {
  int id;
  const char* typed;
  const char* message;  // empty: accepted
};

class GlobalRange : public InstrDialogs, public ::testing::WithParamInterface<GlobalCase> {};

TEST_P(GlobalRange, RefusesWithTheFrameworksMessageAndStaysOpen) {
  const GlobalCase c = GetParam();
  NetOptions options;
  options.intNetAlarm_ = 600;
  InstrEditGlobal dialog(options);
  dialog.show();
  Edit(dialog.Control(c.id))->setText(c.typed);
  Messages messages;

  dialog.accept();

  // An accepted value lands in intNetAlarm_ with no message; the only accepted case is the
  // blackout field. A refused value shows one message box with the framework's text, keeps the
  // dialog open and leaves the options at 600.
  if (std::string(c.message).empty()) {
    EXPECT_TRUE(messages.said.isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Options().intNetAlarm_, QString(c.typed).toLong());
  } else {
    EXPECT_EQ(messages.said, QStringList{c.message});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Options().intNetAlarm_, 600);
    // On the offscreen platform there may be no focus widget at all, so either no focus or focus
    // on the refused field passes.
    EXPECT_EQ(QApplication::focusWidget() == nullptr || QApplication::focusWidget() == dialog.Control(c.id), true);
    dialog.reject();
  }
}

INSTANTIATE_TEST_SUITE_P(
    InstrEditGlobal, GlobalRange,
    ::testing::Values(GlobalCase{GlobalId::kBlackout, "12345678", ""},
                      GlobalCase{GlobalId::kBlackout, "12345679", "Please enter an integer between 0 and 12345678."},
                      GlobalCase{GlobalId::kBlackout, "-1", "Please enter an integer between 0 and 12345678."},
                      GlobalCase{GlobalId::kInterval[0], "31622401", "Please enter an integer between 0 and 31622400."},
                      GlobalCase{GlobalId::kAddress[1], "x", "Please enter an integer."}));

TEST_F(InstrDialogs, GlobalShowsAndReturnsTheNetworkOptions) {
  NetOptions options;
  options.periodicBroadcastEn_ = {false, true, false};
  options.periodicBroadcastInt_ = {10, 20, 30};
  options.periodicBroadcastAddr_ = {1, 2, 3};
  // EditGlobalOptions runs the dialog modally. This responder plays the user: it ticks the third
  // enable box and sets the third address to 9 before accepting.
  ScopedModalResponder answer([](QDialog& dialog) {
    auto& global = static_cast<InstrEditGlobal&>(dialog);
    qobject_cast<QCheckBox*>(global.Control(GlobalId::kEnable[2]))->setChecked(true);
    qobject_cast<QLineEdit*>(global.Control(GlobalId::kAddress[2]))->setText("9");
    global.accept();
    return global.result();
  });

  const bool accepted = EditGlobalOptions(options);

  EXPECT_TRUE(accepted);
  EXPECT_EQ(options.periodicBroadcastEn_, (std::array<bool, 3>{false, true, true}));
  EXPECT_EQ(options.periodicBroadcastAddr_[2], 9);
  // An untouched field such as the second interval keeps its value through the edit.
  EXPECT_EQ(options.periodicBroadcastInt_[1], 20);
}

// The advanced options dialog of one model, opened on the node's lists.
struct MoreFixture {
  // Members are initialised in declaration order, so node and lists are ready before the dialog
  // reads them; the dialog gets advanced rights unless told otherwise.
  explicit MoreFixture(const std::wstring& code, bool advanced = true)
      : node(code), lists(OptionListsOf(node)), dialog(node.Params(), lists, {node.Values(), false, false, true}, advanced) {}
  std::size_t Pos(const std::wstring& id) const { return Velmara::Test::IndexOf(node.Params(), id); }
  // A cell is the control at a parameter row and column, found through the table's id for that
  // place; it is null where the table has no control.
  QWidget* Cell(std::size_t pos, int column) const { return dialog.Control(dialog.Table().ControlId(pos, column)); }
  QLineEdit* Text(std::size_t pos, int column) const { return qobject_cast<QLineEdit*>(Cell(pos, column)); }
  QCheckBox* Check(std::size_t pos, int column) const { return qobject_cast<QCheckBox*>(Cell(pos, column)); }

  Node node;
  OptionLists lists;
  EOMore dialog;
};

TEST_F(InstrDialogs, MoreFillsEditsAndAcceptsThroughItsControls) {
  MoreFixture f(L"K631B5");
  const std::size_t room = f.Pos(L"ROOM_TEMP"), sp = f.Pos(L"TEMP_SP");
  const QString shownLabel = f.Text(room, 3)->text();

  // Column 3 edits the row's label, 14 toggles its default flag, and 20 edits the label of the
  // sub-list the row points to. OK writes all three into the dialog's lists and leaves everything
  // else equal to the lists it opened with.
  f.Text(room, 3)->setText("Room");
  f.Check(sp, 14)->setChecked(!f.Check(sp, 14)->isChecked());
  f.Text(sp, 20)->setText("Set points");
  Click(f.dialog.Control(kMoreFirstId));  // OK

  OptionLists expected = f.lists;
  expected.st_[room].stTextOpt_ = L"Room";
  expected.frm_[sp].frmDefOpt_ = !expected.frm_[sp].frmDefOpt_;
  expected.sub_[expected.frm_[sp].subIdx_].frmTextOptSub_ = L"Set points";
  EXPECT_EQ(shownLabel, QString::fromStdWString(f.lists.st_[room].stTextOpt_));
  EXPECT_EQ(f.dialog.result(), QDialog::Accepted);
  EXPECT_EQ(f.dialog.Lists(), expected);
  EXPECT_FALSE(f.Text(room, 1)->isEnabled());  // a default column only shows
}

TEST_F(InstrDialogs, MoreDefaultsRefreshAndCancel) {
  MoreFixture f(L"K635B1");
  const std::size_t sp = f.Pos(L"Z1_AIR_SP");
  OptionLists defaults = f.lists;
  // The defaults as PutMoreDefaults gives them, compared with the dialog's lists after accept.
  PutMoreDefaults(f.node.Params(), defaults);
  f.Text(sp, 13)->setText("edited");

  // Refresh puts back the value from the lists the dialog opened with, and Default puts back the
  // parameter's own dialog text; accepting afterwards leaves the lists equal to the defaults.
  Click(f.dialog.Control(kMoreFirstId + 3));  // Refresh
  const QString refreshed = f.Text(sp, 13)->text();
  f.Text(sp, 13)->setText("edited again");
  Click(f.dialog.Control(kMoreFirstId + 2));  // Default
  const QString defaulted = f.Text(sp, 13)->text();
  f.dialog.accept();

  EXPECT_EQ(refreshed, QString::fromStdWString(f.lists.frm_[sp].frmTextOpt_));
  EXPECT_EQ(defaulted, QString::fromStdWString(f.node.Params()[sp]->DialogText()));
  EXPECT_EQ(f.dialog.Lists(), defaults);
}

TEST_F(InstrDialogs, MoreOpensMaximisedAndCancelLeavesTheListsAlone) {
  Node node(L"K631B5");
  OptionLists lists = OptionListsOf(node);
  const OptionLists before = lists;
  bool maximised = false, scrolls = false;
  // The responder checks that the window opens maximised and that, shrunk to 400 × 300, its canvas
  // stays larger so the content scrolls. It then presses Default and cancels.
  ScopedModalResponder answer([&](QDialog& dialog) {
    auto& more = static_cast<EOMore&>(dialog);
    more.show();
    maximised = (more.windowState() & Qt::WindowMaximized) != 0;
    more.resize(400, 300);
    scrolls = more.Canvas()->width() > 400 && more.Canvas()->height() > 300;
    Click(more.Control(kMoreFirstId + 2));  // Default, then Cancel
    more.reject();
    return more.result();
  });

  const bool accepted = EditMoreOptions(lists, node, true, true);

  EXPECT_FALSE(accepted);
  EXPECT_TRUE(maximised);
  EXPECT_TRUE(scrolls);
  // Cancelling after Default returns false and leaves the caller's lists as they were.
  EXPECT_EQ(lists, before);
}

struct FreeCase {
  const wchar_t* param;
  bool advanced;
  bool enabled;
};

class MoreFreeSwitch : public InstrDialogs, public ::testing::WithParamInterface<FreeCase> {};

TEST_P(MoreFreeSwitch, IsEnabledOnlyWithAdvancedRightsForSettingsButTheAddress) {
  const FreeCase c = GetParam();
  MoreFixture f(L"K635B1", c.advanced);

  // Column 15 holds the free switch. For Z1_AIR_SP it follows the advanced flag, while for ADDR it
  // stays disabled even with advanced rights.
  QCheckBox* free = f.Check(f.Pos(c.param), 15);

  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->isEnabled(), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(EOMore, MoreFreeSwitch,
                         ::testing::Values(FreeCase{L"Z1_AIR_SP", true, true}, FreeCase{L"Z1_AIR_SP", false, false},
                                           FreeCase{L"ADDR", true, false}));

TEST_F(InstrDialogs, MoreFreeSwitchIsAbsentForReadings) {
  MoreFixture f(L"K631B5");

  // A reading row has no control in column 15, though it has one in column 16.
  EXPECT_EQ(f.Cell(f.Pos(L"ROOM_TEMP"), 15), nullptr);
  EXPECT_NE(f.Cell(f.Pos(L"ROOM_TEMP"), 16), nullptr);
}

enum class Gesture { Enter, Escape, CloseBox };

struct KeyCase {
  const char* dialog;  // "edit", "global" or "more"
  Gesture gesture;
  int result;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.dialog << " " << static_cast<int>(c.gesture); }

class Keys : public InstrDialogs, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, EnterIsOkEscapeAndTheCloseBoxAreCancel) {
  const KeyCase c = GetParam();
  Node node(L"K631B5");
  std::unique_ptr<QDialog> dialog;
  if (std::string(c.dialog) == "edit") dialog = std::make_unique<InstrEdit>(1, node, false, false);
  if (std::string(c.dialog) == "global") dialog = std::make_unique<InstrEditGlobal>(NetOptions{});
  if (std::string(c.dialog) == "more")
    dialog = std::make_unique<EOMore>(node.Params(), OptionListsOf(node), MoreValues{}, false);
  dialog->show();
  // No gesture sets this result, so a gesture that did nothing fails the check below.
  dialog->setResult(-1);

  if (c.gesture == Gesture::CloseBox) {
    // close() runs the dialog's close event, as the window's close box does.
    dialog->close();
  } else {
    QKeyEvent key(QEvent::KeyPress, c.gesture == Gesture::Enter ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
    // The key goes straight to the dialog: Return must end it accepted and Escape rejected.
    QApplication::sendEvent(dialog.get(), &key);
  }

  EXPECT_EQ(dialog->result(), c.result);
  EXPECT_FALSE(dialog->isVisible());
}

// The global dialog is checked only for Enter and Escape.
INSTANTIATE_TEST_SUITE_P(InstrDialogs, Keys,
                         ::testing::Values(KeyCase{"edit", Gesture::Enter, QDialog::Accepted},
                                           KeyCase{"edit", Gesture::Escape, QDialog::Rejected},
                                           KeyCase{"edit", Gesture::CloseBox, QDialog::Rejected},
                                           KeyCase{"global", Gesture::Enter, QDialog::Accepted},
                                           KeyCase{"global", Gesture::Escape, QDialog::Rejected},
                                           KeyCase{"more", Gesture::Enter, QDialog::Accepted},
                                           KeyCase{"more", Gesture::Escape, QDialog::Rejected},
                                           KeyCase{"more", Gesture::CloseBox, QDialog::Rejected}));

}  // namespace
}  // namespace Velmara
