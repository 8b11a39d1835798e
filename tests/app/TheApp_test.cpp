/*
 * Drives the windowed program through its frame without showing it. Each test builds a Started
 * program on a new document, runs commands with Frame().RunCommand and reads their effect through
 * UpdateCommand, the document's state and status pane 0. Modal dialogs never block: while a
 * ScopedModalResponder is in scope it answers each one in code, and a ScopedFileResponder answers
 * file choosers the same way. BeepRecorder and LogCapture collect the program's beeps and error
 * log for checking. Tests that switch to Italian call SetCurrentLanguage(0) before they end.
 */
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../framework/EventLoop.hpp"
#include "../framework/Pointer.hpp"
#include "LogCapture.hpp"
#include "StartedProgram.hpp"
#include "app/AppDialogs.hpp"
#include "app/AppMenus.hpp"
#include "app/DocCommands.hpp"
#include "app/DocHost.hpp"
#include "app/TheApp.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/InstrTables.hpp"
#include "framework/DialogBuilder.hpp"
#include "framework/FileDialogs.hpp"
#include "framework/MdiChildFrame.hpp"
#include "framework/MdiMainFrame.hpp"
#include "framework/MenuBuilder.hpp"
#include "framework/Modal.hpp"
#include "framework/PaneStatusBar.hpp"
#include "framework/Printable.hpp"
#include "framework/RecentFileList.hpp"
#include "framework/StdCommands.hpp"

namespace Velmara {
namespace {

using Test::Started;

// Answers every dialog: counts it, and fills the password field when there is one.
struct Answers {
  // Every dialog adds one to shown_. A built dialog with a password field gets the password and is
  // accepted. A message box is answered No. Any other dialog gets result, which is Rejected by
  // default.
  explicit Answers(QString password = {}, int result = QDialog::Rejected)
      : responder_([this, password, result](QDialog& dialog) {
          ++shown_;
          if (auto* built = qobject_cast<BuiltDialog*>(&dialog)) {
            if (built->Control(Ctl::kPassword) != nullptr) {
              built->SetValue(Ctl::kPassword, password);
              return static_cast<int>(QDialog::Accepted);
            }
          }
          if (qobject_cast<QMessageBox*>(&dialog) != nullptr) return static_cast<int>(QMessageBox::No);
          return result;
        }) {}
  int shown_ = 0;
  // Declared after shown_, so the count is already 0 when the responder is built, and it still
  // exists when the responder is destroyed first.
  ScopedModalResponder responder_;
};

TEST(TheApp, StartsWithTranslatedMenusAndSwitchesToItalian) {
  Started s;
  const QStringList english = s.Popups();
  const auto englishButtons = s.Buttons();
  {
    // Choice 1 of the language dialog is Italian, as the checks below show. The responder's scope
    // ends before the menus are read again.
    ScopedModalResponder pickItalian([](QDialog& dialog) {
      static_cast<BuiltDialog&>(dialog).SetValue(Ctl::kChoice, 1);
      return static_cast<int>(QDialog::Accepted);
    });
    s.app.Frame().RunCommand(Cmd::kLanguage);
  }
  const QStringList italian = s.Popups();
  const auto italianButtons = s.Buttons();
  const CommandState global = s.app.Frame().UpdateCommand(Cmd::kGlobal);

  EXPECT_EQ(english, (QStringList{"&File", "&Edit", "&View", "&Window", "&Help"}));
  EXPECT_EQ(italian, (QStringList{"&File", "&Modifica", "&Visualizza", "F&inestra", "&Guida"}));
  EXPECT_EQ(global.text_.value_or(QString()), QString("Opzioni &globali\tCtrl+G"));
  // Changing the language marks the document modified.
  EXPECT_TRUE(s.Doc().Modified());
  ASSERT_EQ(italianButtons.size(), Tools().size());
  // Buttons follow the Tools() table in order. A separator has id 0 and no tip, so only real
  // buttons must show a different tip in each language.
  for (std::size_t i = 0; i < Tools().size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(italianButtons[i].first, Tools()[i].id_);
    // Every tip comes from the dictionary, in the language of the moment.
    if (Tools()[i].id_ != 0) {
      EXPECT_NE(italianButtons[i].second, englishButtons[i].second);
    }
  }
  const std::pair<int, QString> edit{Cmd::kEdit, "Modifica un singolo strumento"};
  const std::pair<int, QString> language{Cmd::kLanguage, "Seleziona la lingua"};
  EXPECT_NE(std::find(italianButtons.begin(), italianButtons.end(), edit), italianButtons.end());
  EXPECT_NE(std::find(italianButtons.begin(), italianButtons.end(), language), italianButtons.end());
  // Language 0 is put back before the test ends, so later tests start in English.
  SetCurrentLanguage(0);
}

// The status line while the pointer rests on a command in its open menu, and on its tool bar
// button where it has one (empty: no button), then after both let go.
struct PromptSeen {
  QString inMenu;
  QString onButton;
  QString afterwards;
};

// Each top-level menu is popped up at the origin, and its item for id, if it has one, is made
// active; status pane 0 then holds that item's prompt. inMenu and onButton stay empty where the
// command has no item or no button. afterwards is read once both have let go.
PromptSeen Hover(Started& s, int id) {
  MdiMainFrame& frame = s.app.Frame();
  PromptSeen seen;
  for (QAction* top : frame.menuBar()->actions()) {
    QMenu* menu = top->menu();
    menu->popup(QPoint(0, 0));  // fills its lists (recent files, windows) as it opens
    QAction* item = nullptr;
    for (QAction* a : menu->actions()) {
      if (CommandOf(*a) == id) item = a;
    }
    if (item != nullptr) {
      menu->setActiveAction(item);
      seen.inMenu = frame.Status().PaneText(0);
    }
    menu->hide();
  }
  for (QAction* button : frame.ToolBar()->actions()) {
    if (CommandOf(*button) != id) continue;
    QWidget& widget = *frame.ToolBar()->widgetForAction(button);
    // Simulated enter and leave events on the button's widget. The prompt is read while the
    // pointer rests on it.
    Velmara::Test::PointerEnters(widget);
    seen.onButton = frame.Status().PaneText(0);
    Velmara::Test::PointerLeaves(widget);
  }
  seen.afterwards = frame.Status().PaneText(0);
  return seen;
}

TEST(TheApp, TheStatusLineShowsThePromptOfTheCommandUnderThePointerInTheLanguageOfTheMoment) {
  const struct {
    int id;
    bool button;
    const char* english;
    const char* italian;
  } cases[] = {
      {StdCmd::kFileNew, true, "Create a new document", "Crea un nuovo documento"},
      {Cmd::kAdd, true, "Add an instrument to the list", "Aggiunge uno strumento all'elenco"},
      {Cmd::kLanguage, true, "Select the language", "Seleziona la lingua"},
      {StdCmd::kFirstWindow, false, "Activate this window", "Attiva questa finestra"},
      {Cmd::kGlobal, false, "Ready", "Pronto"},  // the string table has no prompt for it
  };
  Started s;
  std::vector<PromptSeen> english;
  for (const auto& c : cases) english.push_back(Hover(s, c.id));
  {
    ScopedModalResponder pickItalian([](QDialog& dialog) {
      static_cast<BuiltDialog&>(dialog).SetValue(Ctl::kChoice, 1);
      return static_cast<int>(QDialog::Accepted);
    });
    s.app.Frame().RunCommand(Cmd::kLanguage);
  }
  std::vector<PromptSeen> italian;
  for (const auto& c : cases) italian.push_back(Hover(s, c.id));
  SetCurrentLanguage(0);

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].id);
    EXPECT_EQ(english[i].inMenu, cases[i].english);
    // Hover leaves onButton empty for commands without a tool bar button, such as kFirstWindow and
    // kGlobal.
    EXPECT_EQ(english[i].onButton, cases[i].button ? cases[i].english : "");
    // Once the pointer has left, the pane shows the idle text of the current language.
    EXPECT_EQ(english[i].afterwards, "Ready");
    EXPECT_EQ(italian[i].inMenu, cases[i].italian);
    EXPECT_EQ(italian[i].onButton, cases[i].button ? cases[i].italian : "");
    EXPECT_EQ(italian[i].afterwards, "Pronto");
  }
}

TEST(TheApp, ClosingTheDocumentBringsBackTheMainMenu) {
  Started s;
  // Message boxes are answered No, so the close goes ahead without stopping on a question.
  Answers dontSave;

  const bool closed = s.app.Docs().Close();

  EXPECT_TRUE(closed);
  EXPECT_EQ(s.app.Document(), nullptr);
  // With no document open, only File, View and Help remain.
  EXPECT_EQ(s.Popups(), (QStringList{"&File", "&View", "&Help"}));
}

// What one command changed, as seen from outside.
struct Trace {
  int dialogs;
  bool modified;
  bool checked;
  QString message;
  // Defaulted equality over all four fields, so a single EXPECT_EQ or EXPECT_NE compares the whole
  // trace.
  bool operator==(const Trace&) const = default;
};

// Reads four things: how many dialogs the given Answers has seen, the document's modified flag,
// the command's check mark, and status pane 0.
Trace Observe(Started& s, int id, const Answers& answers) {
  return {answers.shown_, s.Doc().Modified(), s.app.Frame().UpdateCommand(id).checked_,
          s.app.Frame().Status().PaneText(0)};
}

TEST(TheApp, GuardedCommandsNeedALoginAndSayWhyWhenRefused) {
  Velmara::Test::BeepRecorder beeps;
  Started s;
  // Instrument 7 of the first catalogue model, and a user password changed from empty to "secret".
  // Guarded commands then have something to act on, and a login to ask for.
  ASSERT_TRUE(s.Doc().AddInstrument(7, InstrCodes().front()));
  ASSERT_TRUE(s.Doc().ChangePassword(Role::User, L"", L"secret", L"secret"));
  std::vector<int> guarded;
  for (const DocCommandRow& row : DocCommandTable()) {
    // Guarded means the row's access_ is set.
    if (row.access_) guarded.push_back(row.id_);
  }
  // Commands whose run leaves no trace a test can see from here.
  const std::vector<int> silent = {Cmd::kModifyAlarm};

  for (int id : guarded) {
    SCOPED_TRACE(id);
    Answers answers;
    // A known message is set first, so that a refusal's text, or any other change, shows up in the
    // trace.
    s.app.Frame().SetMessage("idle");
    const Trace before = Observe(s, id, answers);
    const auto beepsBefore = beeps.Kinds().size();

    s.app.Frame().RunCommand(id);

    // Nothing changes but the status line, which says what to do.
    Trace refused = before;
    // A refusal leaves the dialog count, the modified flag and the check mark as they were. Only
    // the status line differs.
    refused.message = QStringLiteral("Log in first: Edit, User login");
    EXPECT_EQ(Observe(s, id, answers), refused);
    // Exactly one beep for each refused command, and it is of kind Error.
    ASSERT_EQ(beeps.Kinds().size(), beepsBefore + 1);
    EXPECT_EQ(beeps.Kinds().back(), BeepKind::Error);
  }

  {
    // The login dialog receives "secret" in its password field.
    Answers login(QStringLiteral("secret"));
    s.app.Frame().RunCommand(Cmd::kUserLogin);
    ASSERT_TRUE(s.Doc().LoggedIn(Role::User));
  }
  for (int id : guarded) {
    if (std::find(silent.begin(), silent.end(), id) != silent.end()) continue;
    SCOPED_TRACE(id);
    Answers answers;
    s.app.Frame().SetMessage("idle");
    const Trace before = Observe(s, id, answers);

    s.app.Frame().RunCommand(id);

    // Once logged in, each command must change at least one of the four traced values.
    EXPECT_NE(Observe(s, id, answers), before);
  }
}

// A wrong password says so in a box of its own; a right one in the status line.
TEST(TheApp, LoginsSayWhetherThePasswordWasRight) {
  Velmara::Test::BeepRecorder beeps;
  Started s;
  ASSERT_TRUE(s.Doc().ChangePassword(Role::Supervisor, L"", L"secret", L"secret"));
  QStringList boxes;
  // Builds a responder that types password into any built dialog and accepts it. It records the
  // text of each message box and answers that box Ok.
  const auto answer = [&boxes](const QString& password) {
    return ScopedModalResponder([&boxes, password](QDialog& dialog) {
      if (auto* built = qobject_cast<BuiltDialog*>(&dialog)) {
        built->SetValue(Ctl::kPassword, password);
        return static_cast<int>(QDialog::Accepted);
      }
      if (auto* box = qobject_cast<QMessageBox*>(&dialog)) boxes << box->text();
      return static_cast<int>(QMessageBox::Ok);
    });
  };

  {
    const ScopedModalResponder wrong = answer("guess");
    s.app.Frame().RunCommand(Cmd::kSupLogin);
  }
  // Read before the second login, so the two outcomes can be checked apart.
  const bool inAfterWrong = s.Doc().LoggedIn(Role::Supervisor);
  const BeepKind wrongBeep = beeps.Kinds().back();
  {
    const ScopedModalResponder right = answer("secret");
    s.app.Frame().RunCommand(Cmd::kSupLogin);
  }

  EXPECT_FALSE(inAfterWrong);
  EXPECT_EQ(wrongBeep, BeepKind::Error);
  // Only the wrong password produced a box. The right one reports through the status line.
  EXPECT_EQ(boxes, QStringList{"Wrong password: not logged in as supervisor."});
  EXPECT_TRUE(s.Doc().LoggedIn(Role::Supervisor));
  EXPECT_EQ(beeps.Kinds().back(), BeepKind::Information);
  EXPECT_EQ(s.app.Frame().Status().PaneText(0), "Logged in as supervisor.");
}

// A print job, its preview and its proposed PDF are named as the window printed from,
// document title included.
TEST(TheApp, PrintJobsAreNamedAsTheWindowsTheyComeFrom) {
  Started s;
  // Opens the options and status views, then lets the event loop run so that both child windows
  // exist.
  s.app.Frame().RunCommand(Cmd::kViewOptions);
  s.app.Frame().RunCommand(Cmd::kViewStatus);
  Velmara::Test::SpinUntil([] { return false; }, 20);

  QStringList named;
  for (MdiChildFrame* child : s.app.Frame().Children()) {
    // Views that cannot print are skipped. Each printable view must title its job exactly as its
    // window is titled.
    const auto* printable = dynamic_cast<const Printable*>(child->View());
    if (printable == nullptr) continue;
    EXPECT_EQ(printable->PrintTitle(), child->windowTitle());
    named << printable->PrintTitle();
  }
  EXPECT_GE(named.size(), 2);
  for (const QString& title : named) EXPECT_TRUE(title.endsWith(s.Host().Title())) << title.toStdString();
}

TEST(TheApp, UpdateHandlersShowTheCheckMarks) {
  Started s;
  const int toggles[] = {Cmd::kRx,           Cmd::kTroubleshoot,   Cmd::kDateRightAlign, Cmd::kRegularSpacing,
                         Cmd::kIntervalsDhms, Cmd::kUserLogin,      Cmd::kSupLogin};

  // Each toggle, run once, must flip its check mark and stay enabled. All seven run in turn on the
  // same document.
  for (int id : toggles) {
    SCOPED_TRACE(id);
    const CommandState before = s.app.Frame().UpdateCommand(id);

    s.app.Frame().RunCommand(id);
    const CommandState after = s.app.Frame().UpdateCommand(id);

    EXPECT_TRUE(before.checkable_);
    EXPECT_NE(before.checked_, after.checked_);
    EXPECT_TRUE(after.enabled_);
  }
  // Not a toggle: it reports no check mark at all.
  EXPECT_FALSE(s.app.Frame().UpdateCommand(Cmd::kGlobal).checkable_);
}

// Commands that nobody takes show greyed, in the menu and on their shared action: Receive
// status always, Close status outside a status view.
TEST(TheApp, CommandsWithoutAHandlerShowGreyed) {
  struct Case {
    ViewKind active;
    int id;
    bool enabled;
  };
  const Case cases[] = {
      {ViewKind::Options, Cmd::kRxStatus, false},  {ViewKind::Options, Cmd::kCloseStatus, false},
      {ViewKind::Status, Cmd::kRxStatus, false},   {ViewKind::Status, Cmd::kCloseStatus, true},
      {ViewKind::Status, Cmd::kViewGraphic, true}, {ViewKind::Options, StdCmd::kWindowArrange, true},
  };
  Started s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Makes a view of that kind the active child. The cases run in order on one program.
    s.app.OpenView(c.active);
    Velmara::Test::SpinUntil([] { return false; }, 30);  // the child change lands
    QMenu* view = nullptr;
    // Finds the popup that holds the command's shared action. aboutToShow, which a menu emits when
    // it opens, is emitted here by hand so the menu refreshes its commands' states.
    for (QAction* top : s.app.Frame().menuBar()->actions())
      if (top->menu() != nullptr && top->menu()->actions().contains(s.app.Frame().Action(c.id))) view = top->menu();
    if (view != nullptr) Q_EMIT view->aboutToShow();

    EXPECT_EQ(s.app.Frame().UpdateCommand(c.id).enabled_, c.enabled);
    // The update handler's answer and the action itself must both agree with the case.
    EXPECT_EQ(s.app.Frame().Action(c.id)->isEnabled(), c.enabled);
  }
}

TEST(TheApp, ARecentFileThatNoLongerOpensLeavesTheListSayingSo) {
  // The name carries the process id, so parallel runs in the shared temporary folder do not share
  // the file.
  const QString path =
      QDir::temp().filePath(QStringLiteral("nv-recent-gone-%1.vlxd").arg(QCoreApplication::applicationPid()));
  Started s;
  {
    ScopedFileResponder chooser([&](const FileRequest&) { return path; });
    // Saving, closing, reopening and closing again puts the path on the recent file list.
    ASSERT_TRUE(s.app.Docs().SaveAs());
  }
  ASSERT_TRUE(s.app.Docs().Close());
  ASSERT_TRUE(s.app.Docs().Open(path));
  ASSERT_TRUE(s.app.Docs().Close());
  const auto listed = [&] {
    const auto& paths = s.app.Recent().Paths();
    return std::find(paths.begin(), paths.end(), path) != paths.end();
  };
  ASSERT_TRUE(listed());
  // The file disappears while its entry is still listed.
  QFile::remove(path);
  QStringList said;
  ScopedModalResponder person([&](QDialog& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) said << box->text();
    return static_cast<int>(QMessageBox::Ok);
  });

  // Opens the first recent file, which is this path, the one used most recently.
  s.app.Frame().RunCommand(StdCmd::kFirstRecentFile);

  EXPECT_FALSE(listed());
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said[0].contains(path));
  EXPECT_TRUE(said[0].contains(QStringLiteral("removed from the recent file list")));
  // A fresh list loaded from storage shows the removal was stored, not only made in memory.
  RecentFileList stored;
  stored.Load();
  EXPECT_EQ(std::count(stored.Paths().begin(), stored.Paths().end(), path), 0);
  EXPECT_EQ(s.app.Document(), nullptr);
}

// Nobody opens a menu: the document's signal alone brings the button and the item along.
TEST(TheApp, ADocumentSignalBringsTheCommandsStatesAlong) {
  Started s;
  QAction* rx = s.app.Frame().Action(Cmd::kRx);
  const bool before = rx->isChecked();

  // Changes reception on the document directly, not through a command.
  ASSERT_TRUE(s.Doc().ToggleRx());
  // Lets the event loop run until the check mark follows, with 2000 as the SpinUntil limit.
  Velmara::Test::SpinUntil([&] { return rx->isChecked() != before; }, 2000);

  EXPECT_NE(rx->isChecked(), before);
  // The tool bar holds this same action object, so its button follows along with it.
  EXPECT_TRUE(s.app.Frame().ToolBar()->actions().contains(rx));
}

TEST(TheApp, GraphLineThicknessAndDateAngleTakeTenthsWithinTheirRanges) {
  struct Case {
    int id;
    double typed;
    double stored;
  };
  // Each case types its value into the dialog's value field. 12.5 and -45.5 show that tenths are
  // kept and that a negative angle is accepted.
  const Case cases[] = {
      {Cmd::kLineThickness, 2.5, 2.5}, {Cmd::kLineThickness, 25, 20},  // above the range: its top
      {Cmd::kDateAngle, 12.5, 12.5},   {Cmd::kDateAngle, -45.5, -45.5},
  };
  Started s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ScopedModalResponder person([&](QDialog& dialog) {
      static_cast<BuiltDialog&>(dialog).SetValue(Ctl::kValue, c.typed);
      return static_cast<int>(QDialog::Accepted);
    });

    s.app.Frame().RunCommand(c.id);

    const GraphOptions& graph = s.Doc().Graph();
    // The stored values are floats, so the expected double is narrowed before the comparison.
    EXPECT_FLOAT_EQ(c.id == Cmd::kLineThickness ? graph.gphLTh_.v_ : graph.gphDAg_.v_, static_cast<float>(c.stored));
  }
}

// Only one network at a time: File, New and File, Open say so in a box, before any file
// dialog, and leave the open network alone.
TEST(TheApp, NewAndOpenWithANetworkOpenSayWhyInABox) {
  Velmara::Test::BeepRecorder beeps;
  Started s;
  DocHost* open = s.app.Document();
  QStringList boxes;
  int fileDialogs = 0;
  ScopedModalResponder person([&](QDialog& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) boxes << box->text();
    return static_cast<int>(QMessageBox::Ok);
  });
  // Counts every file dialog and cancels it; no file dialog may be reached.
  ScopedFileResponder files([&](const FileRequest&) {
    ++fileDialogs;
    return QString();
  });

  s.app.Frame().RunCommand(StdCmd::kFileNew);
  s.app.Frame().RunCommand(StdCmd::kFileOpen);

  EXPECT_EQ(boxes, (QStringList{"Close the open network first", "Close the open network first"}));
  EXPECT_EQ(fileDialogs, 0);
  EXPECT_EQ(s.app.Document(), open);
  EXPECT_EQ(beeps.Kinds(), (std::vector<BeepKind>{BeepKind::Error, BeepKind::Error}));
}

TEST(TheApp, TheCloseBoxDoesNothingWhileADocumentIsOpen) {
  Started s;
  Answers dontSave;

  // Asked the way the close box asks, and refused while a document is open.
  const bool byBoxWithDocument = s.app.MayCloseMainWindow(true);
  // Exit closes the document, with any question answered No. The program keeps running, so it is
  // asked again below.
  s.app.Frame().RunCommand(StdCmd::kAppExit);
  const bool documentClosedByExit = s.app.Document() == nullptr;
  const bool byBoxWithout = s.app.MayCloseMainWindow(true);

  EXPECT_FALSE(byBoxWithDocument);
  EXPECT_TRUE(documentClosedByExit);
  EXPECT_TRUE(byBoxWithout);
}

TEST(TheApp, ClosingWithReceptionOnNeedsAccess) {
  Velmara::Test::BeepRecorder beeps;
  Started s;
  // Reception is turned on first, then a user password is set, so closing needs a login that
  // nobody has given.
  s.app.Frame().RunCommand(Cmd::kRx);
  ASSERT_TRUE(s.Doc().ChangePassword(Role::User, L"", L"secret", L"secret"));
  Answers dontSave;

  const bool closed = s.app.Docs().Close();

  EXPECT_FALSE(closed);
  EXPECT_NE(s.app.Document(), nullptr);
  EXPECT_EQ(beeps.Kinds().back(), BeepKind::Error);
}

TEST(TheApp, AnExceptionInACommandIsLoggedAndTheLoopGoesOn) {
  Velmara::Test::LogCapture errors(ErrorLog());
  Velmara::Test::BeepRecorder beeps;
  Started s;
  s.Host().Commands().On(Cmd::kTestAlarm, [] { throw std::runtime_error("handler broke"); });

  s.app.Frame().RunCommand(Cmd::kTestAlarm);
  // kRx turns reception on only if commands still run after the exception.
  s.app.Frame().RunCommand(Cmd::kRx);

  // The error log carries the exception's message, after the name of the place that caught it.
  EXPECT_NE(errors.Text().find("Error in TheApp::Run(): handler broke"), std::string::npos) << errors.Text();
  EXPECT_TRUE(s.Doc().RxEnabled());
}

TEST(TheApp, AFailedSaveAsLeavesTheFileThatWasThere) {
  Velmara::Test::BeepRecorder beeps;
  Started s;
  Answers ok;
  // A name so long that no temporary file can be made beside it: the save fails before
  // anything is written.
  const QString path = QDir::temp().filePath(QString(245, QLatin1Char('n')) + QStringLiteral(".vlxd"));
  {
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Known content, so the check below shows the file was left untouched.
    existing.write("the network saved yesterday");
  }
  ScopedFileResponder chooser([&](const FileRequest&) { return path; });

  const bool saved = s.app.Docs().SaveAs();

  QFile kept(path);
  EXPECT_FALSE(saved);
  EXPECT_EQ(beeps.Kinds().back(), BeepKind::Error);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("the network saved yesterday"));
  QFile::remove(path);
}

TEST(TheApp, AnAbsolutePathOnTheCommandLineOpensThatDocument) {
  const QString path =
      QDir::temp().filePath(QStringLiteral("nv-command-line-%1.vlxd").arg(QCoreApplication::applicationPid()));
  {
    // Saves a new document at path. This program exits when the block ends.
    Started s;
    ScopedFileResponder chooser([&](const FileRequest&) { return path; });
    ASSERT_TRUE(s.app.Docs().SaveAs());
  }
  TheApp app;

  // A fresh program, given the path as an argument after the /nologo switch.
  const bool started = app.InitInstance({"/nologo", path});

  ASSERT_TRUE(started);
  ASSERT_NE(app.Document(), nullptr);
  EXPECT_EQ(app.Document()->Doc().PathName(), path.toStdWString());
  app.ExitInstance();
  QFile::remove(path);
}

// One run of a font command: the view font it sets, and whether the person presses OK in the font
// dialog and in the colour dialog.
struct FontCase {
  const char* name;
  int command;
  FontKind kind;
  bool fontChosen;
  bool colourChosen;
};

class FontCommand : public ::testing::TestWithParam<FontCase> {};

// The person picks DejaVu Sans 14 points bold italic, then the colour #336699, and presses
// OK or Cancel in each dialog as the case says.
TEST_P(FontCommand, StoresTheChosenFontAndColourInTheDocument) {
  const FontCase& c = GetParam();
  Started s;
  const ViewFont before = s.Doc().Font(c.kind);
  QFont chosen(QStringLiteral("DejaVu Sans"), 14, QFont::Bold, true);
  ScopedModalResponder person([&](QDialog& dialog) {
    // The answer depends on the dialog: the font dialog follows fontChosen, and any other dialog
    // follows colourChosen.
    const bool ok = qobject_cast<QFontDialog*>(&dialog) != nullptr ? c.fontChosen : c.colourChosen;
    if (auto* fonts = qobject_cast<QFontDialog*>(&dialog)) fonts->setCurrentFont(chosen);
    if (auto* colours = qobject_cast<QColorDialog*>(&dialog)) colours->setCurrentColor(QColor(0x33, 0x66, 0x99));
    // done() closes the dialog with that answer, and its result becomes the responder's return
    // code.
    dialog.done(ok ? QDialog::Accepted : QDialog::Rejected);
    return dialog.result();
  });

  s.app.Frame().RunCommand(c.command);
  const ViewFont after = s.Doc().Font(c.kind);

  // Cancelling the font leaves the whole view font as it was and the document unmodified.
  if (!c.fontChosen) {
    EXPECT_EQ(after, before);
    EXPECT_FALSE(s.Doc().Modified());
    return;
  }
  EXPECT_EQ(after.font_.FaceName(), L"DejaVu Sans");
  // A negative height is a character height in pixels: 14 points x 96 / 72 = 18.67, rounded to 19.
  EXPECT_EQ(after.font_.lfHeight, -19);
  // 700 is the bold weight, and italic is stored as 1.
  EXPECT_EQ(after.font_.lfWeight, 700);
  EXPECT_EQ(after.font_.lfItalic, 1);
  EXPECT_EQ(after.font_.lfUnderline, 0);
  // The colour is stored with red in the low byte: red 0x33, green 0x66 and blue 0x99 give
  // 0x00996633. Cancelling the colour keeps the old one.
  EXPECT_EQ(after.colour_, c.colourChosen ? 0x00996633u : before.colour_);
  EXPECT_TRUE(s.Doc().Modified());
}

INSTANTIATE_TEST_SUITE_P(
    TheApp, FontCommand,
    ::testing::Values(FontCase{"Options", Cmd::kFontOptions, FontKind::Options, true, true},
                      FontCase{"Status", Cmd::kFontStatus, FontKind::Status, true, true},
                      FontCase{"Program", Cmd::kFontProgram, FontKind::Program, true, true},
                      FontCase{"Graphic", Cmd::kFontGraph, FontKind::Graphic, true, true},
                      FontCase{"ColourCancelledKeepsTheColour", Cmd::kFontStatus, FontKind::Status, true, false},
                      FontCase{"FontCancelledChangesNothing", Cmd::kFontStatus, FontKind::Status, false, true}),
    [](const auto& c) { return std::string(c.param.name); });

struct OpenCase {
  const char* name;
  std::string content;  // null-free text written to the file
  bool exists;
  const char* says;
};

class OpenRefusal : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenRefusal, LeavesTheProgramRunningWithoutAHalfOpenDocument) {
  Velmara::Test::BeepRecorder beeps;
  Started s;
  Answers dontSave;
  ASSERT_TRUE(s.app.Docs().Close());
  const OpenCase& c = GetParam();
  // A temporary path with the process id that ends in the case name, whose extension is part of
  // what is tested.
  const QString path = QDir::temp().filePath(QString("nv-open-%1-%2").arg(QCoreApplication::applicationPid()).arg(c.name));
  // For missing.vlxd no file is written, so Open meets a path that does not exist.
  if (c.exists) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.content.data(), static_cast<qint64>(c.content.size()));
  }
  QString said;
  ScopedModalResponder read([&](QDialog& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) said = box->text();
    return static_cast<int>(QMessageBox::Ok);
  });

  const bool opened = s.app.Docs().Open(path);

  EXPECT_FALSE(opened);
  EXPECT_EQ(s.app.Document(), nullptr);
  // No document object is left open at all, not merely detached from the frame.
  EXPECT_FALSE(VlxDoc::AnyOpen());
  EXPECT_TRUE(said.contains(c.says)) << said.toStdString();
  EXPECT_EQ(beeps.Kinds().back(), BeepKind::Error);
  QFile::remove(path);
}

// Garbage, and an empty file with a network extension, cannot be opened. A .txt file is refused as
// not a network document.
INSTANTIATE_TEST_SUITE_P(
    TheApp, OpenRefusal,
    ::testing::Values(OpenCase{"garbage.vlxd", "<not a document", true, "cannot be opened"},
                      OpenCase{"empty.vlx", "", true, "cannot be opened"},
                      OpenCase{"missing.vlxd", "", false, "does not exist"},
                      OpenCase{"notes.txt", "text", true, "Not a network document"}),
    [](const auto& param) {
      std::string name = param.param.name;
      // Dots become underscores, since test names may hold only letters, digits and underscores.
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

}  // namespace
}  // namespace Velmara
