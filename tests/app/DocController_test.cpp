/*
 * Tests the document controller behind New, Open, Save As and Close against a scripted person.
 * Person turns each dialog and window hook into a recorded call with a canned answer. The
 * Controller fixture wires those hooks and a recent-file list into one controller. Each test runs
 * an action, then checks what the person was shown (boxes, beeps, questions, status lines, file
 * requests) and the state left behind: the open document, the recent list and the files on disk.
 */
#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "TempDir.hpp"
#include "app/AppText.hpp"
#include "app/DocController.hpp"
#include "app/DocHost.hpp"
#include "base/ProgramFolder.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/LoadXmlResources.hpp"

namespace Velmara {
namespace {

// The person and the windows as a table of answers and a record of what was shown.
struct Person {
  std::deque<QString> files;  // the answers of the file dialog, in order; none left: cancel
  MessageAnswer saveAnswer = MessageAnswer::Cancel;

  std::vector<FileRequest> requests;
  QStringList questions;
  QStringList boxes;
  QStringList statusLines;
  std::vector<BeepKind> beeps;
  std::vector<bool> adopted;  // opened (true) or new (false), per adopted document
  int discarded = 0;
  int recentStored = 0;

  // Every hook captures this, so the controller keeps writing into this very Person; it must
  // outlive the controller and must not be moved after Dialogs and Windows are called.
  DocDialogs Dialogs() {
    DocDialogs d;
    d.chooseFile_ = [this](const FileRequest& request) {
      requests.push_back(request);
      if (files.empty()) return QString();
      const QString next = files.front();
      files.pop_front();
      return next;
    };
    d.askSave_ = [this](const QString& question) {
      questions << question;
      return saveAnswer;
    };
    d.errorBox_ = [this](const QString& text) { boxes << text; };
    d.status_ = [this](const QString& text) { statusLines << text; };
    d.beep_ = [this](BeepKind kind) { beeps.push_back(kind); };
    return d;
  }
  DocWindows Windows() {
    DocWindows w;
    // Each new or opened network gets a fresh host with a default setup; adopt_ records whether it
    // came from a file.
    w.make_ = [] { return std::make_unique<DocHost>(VlxDoc::Setup{}); };
    w.adopt_ = [this](DocHost&, bool opened) { adopted.push_back(opened); };
    w.discard_ = [this](DocHost&) { ++discarded; };
    w.recentChanged_ = [this] { ++recentStored; };
    w.filters_ = [] { return QStringLiteral("Networks (*.vlxd);;Old networks (*.vlx)"); };
    w.extension_ = [] { return QStringLiteral(".vlxd"); };
    return w;
  }
};

class Controller : public ::testing::Test {
 protected:
  // Runs once for the whole suite: the dictionary is cleared and reloaded, and language 0 makes
  // every expected text below English.
  static void SetUpTestSuite() {
    ClearDictionary();
    ASSERT_EQ(LoadXmlResources(ResourceFolder(), false), L"");
    SetCurrentLanguage(0);
  }

  QString PathIn(const char* name) const { return QString::fromStdString((dir_ / name).string()); }
  // A saved network at `name`, closed again; the controller is left without a document.
  QString SavedNetwork(const char* name) {
    const QString path = PathIn(name);
    EXPECT_TRUE(docs_.New());
    // Queued before SaveAs so that the save dialog it opens answers with this path.
    person_.files.push_back(path);
    EXPECT_TRUE(docs_.SaveAs());
    EXPECT_TRUE(docs_.Close());
    return path;
  }
  // Assigning a new Person keeps its address, so the hooks' captured this still points here; only
  // the queued files and the save answer survive the reset.
  void ForgetWhatWasShown() {
    const auto files = person_.files;
    const auto answer = person_.saveAnswer;
    person_ = Person();
    person_.files = files;
    person_.saveAnswer = answer;
  }

  Velmara::Test::TempDir dir_;
  Person person_;
  RecentFileList recent_{4};
  // Declared after person_ and recent_, so both exist before the controller takes their hooks and
  // the list.
  DocController docs_{person_.Dialogs(), person_.Windows(), recent_};
};

TEST_F(Controller, NewOpensAnEmptyNetworkAndItsFirstViews) {
  const bool made = docs_.New();

  ASSERT_TRUE(made);
  ASSERT_NE(docs_.Document(), nullptr);
  EXPECT_TRUE(docs_.Document()->Doc().IsOpen());
  EXPECT_EQ(person_.adopted, std::vector<bool>{false});
  EXPECT_TRUE(person_.boxes.isEmpty());
}

// With a network open, every way to a second one says why in a box, before any dialog,
// and leaves the open network alone.
TEST_F(Controller, WithANetworkOpenNewAndOpenRefuseWithTheReason) {
  const QString saved = SavedNetwork("saved.vlxd");
  // This second New makes open the network that every case must leave untouched, while saved stays
  // on disk for the open paths.
  ASSERT_TRUE(docs_.New());
  DocHost* open = docs_.Document();
  struct Case {
    const char* name;
    bool (*run)(DocController& docs, const QString& saved);
  };
  const Case cases[] = {
      {"File, New", [](DocController& d, const QString&) { return d.New(); }},
      {"File, Open", [](DocController& d, const QString&) { return d.OpenChosen(); }},
      {"a recent file", [](DocController& d, const QString&) { return d.OpenRecent(0); }},
      {"a dropped file", [](DocController& d, const QString& path) { return d.Open(path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetWhatWasShown();
    // A file is queued so that a dialog, if one were shown, could succeed; requests staying empty
    // shows that the refusal comes first.
    person_.files = {saved};

    const bool done = c.run(docs_, saved);

    EXPECT_FALSE(done);
    EXPECT_EQ(docs_.Document(), open);
    // The refusal text is the one of Reason::OtherOpen, checked among the reason texts at the end.
    EXPECT_EQ(person_.boxes, QStringList{"Close the open network first"});
    EXPECT_EQ(person_.beeps, std::vector<BeepKind>{BeepKind::Error});
    EXPECT_TRUE(person_.requests.empty());
    EXPECT_TRUE(person_.adopted.empty());
  }
}

// A failed open leaves everything as it was: no document, the recent list unchanged (none of
// these files is on it), and the box says why.
TEST_F(Controller, AFailedOpenKeepsTheStateAndSaysWhy) {
  const QString kept = SavedNetwork("kept.vlxd");
  const std::vector<QString> recentBefore = recent_.Paths();
  const QString garbage = QString::fromStdString(dir_.Write("garbage.vlxd", "<not a network").string());
  struct Case {
    const char* name;
    QString path;
    const char* says;
  };
  const Case cases[] = {
      {"missing file", PathIn("missing.vlxd"), "The file does not exist."},
      {"unreadable file", garbage, "The file is not a readable network document"},
      {"not a document name", PathIn("notes.txt"), "Not a network document (.vlxd or .vlx): "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetWhatWasShown();

    const bool opened = docs_.Open(c.path);

    EXPECT_FALSE(opened);
    EXPECT_EQ(docs_.Document(), nullptr);
    EXPECT_EQ(recent_.Paths(), recentBefore);
    EXPECT_EQ(person_.recentStored, 0);
    ASSERT_EQ(person_.boxes.size(), 1);
    EXPECT_TRUE(person_.boxes.front().contains(QString::fromUtf8(c.says))) << person_.boxes.front().toStdString();
    EXPECT_EQ(person_.beeps, std::vector<BeepKind>{BeepKind::Error});
  }
  // The failures left nothing behind: a good network still opens afterwards.
  EXPECT_TRUE(docs_.Open(kept));
}

// A listed file that no longer opens leaves the list, which is stored again, and the box says so.
TEST_F(Controller, ARecentFileThatNoLongerOpensLeavesTheList) {
  const QString gone = SavedNetwork("gone.vlxd");
  const QString kept = SavedNetwork("kept.vlxd");
  // The recent list puts the latest entry first, so kept is entry 0 and the deleted gone is entry
  // 1, which OpenRecent(1) targets.
  ASSERT_TRUE(QFile::remove(gone));
  ForgetWhatWasShown();

  EXPECT_FALSE(docs_.OpenRecent(1));

  EXPECT_EQ(recent_.Paths(), std::vector<QString>{kept});
  EXPECT_EQ(person_.recentStored, 1);
  ASSERT_EQ(person_.boxes.size(), 1);
  EXPECT_TRUE(person_.boxes.front().contains(gone));
  EXPECT_TRUE(person_.boxes.front().contains(QStringLiteral("removed from the recent file list")));
}

TEST_F(Controller, OpeningASavedNetworkRemembersItAndOpensItsViews) {
  const QString path = SavedNetwork("plant.vlxd");
  ForgetWhatWasShown();

  const bool opened = docs_.OpenRecent(0);

  ASSERT_TRUE(opened);
  EXPECT_EQ(docs_.Document()->Doc().PathName(), path.toStdWString());
  EXPECT_EQ(person_.adopted, std::vector<bool>{true});
  EXPECT_EQ(person_.beeps, std::vector<BeepKind>{BeepKind::Information});
  EXPECT_EQ(recent_.Paths().front(), path);
  EXPECT_EQ(person_.recentStored, 1);
  // Only one path is on the list here, so index 3 is refused.
  EXPECT_FALSE(docs_.OpenRecent(3));  // beyond the list
}

TEST_F(Controller, ACancelledSaveAsChangesNothing) {
  ASSERT_TRUE(docs_.New());
  // Any change marks the network modified, and the cancelled dialog must leave it marked.
  ASSERT_TRUE(docs_.Document()->Doc().SetRowsPerColumn(30));

  const bool saved = docs_.SaveAs();

  EXPECT_FALSE(saved);
  ASSERT_EQ(person_.requests.size(), 1u);
  EXPECT_EQ(person_.requests.front().mode_, FileRequest::Mode::Save);
  EXPECT_EQ(person_.requests.front().proposed_, docs_.Document()->Title() + ".vlxd");
  EXPECT_TRUE(docs_.Document()->Doc().PathName().empty());
  EXPECT_TRUE(docs_.Document()->Doc().Modified());
  EXPECT_TRUE(recent_.Paths().empty());
  EXPECT_TRUE(person_.beeps.empty());
  EXPECT_TRUE(person_.boxes.isEmpty());
}

TEST(ControllerNames, SaveAsProposesThePathOrTheTitleCutAtASeparator) {
  struct Case {
    const char* path;
    const char* title;
    const char* proposed;
  };
  // The title is cut at its first ':', '/' or '\' before the extension is added; a non-empty path
  // is proposed as it stands.
  const Case cases[] = {
      {"/plant/net.vlxd", "net.vlxd", "/plant/net.vlxd"},
      {"", "Untitled", "Untitled.vlxd"},
      {"", "Rooms:2", "Rooms.vlxd"},
      {"", "a/b", "a.vlxd"},
      {"", "a\\b", "a.vlxd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DocController::ProposedName(c.path, c.title, ".vlxd"), QString(c.proposed)) << c.title;
  }
}

// Closing a modified network asks first; the answer decides.
TEST_F(Controller, ClosingAModifiedNetworkAsksToSaveIt) {
  struct Case {
    const char* name;
    MessageAnswer answer;
    bool closes;
    bool written;
  };
  const Case cases[] = {
      {"Yes", MessageAnswer::Yes, true, true},
      {"No", MessageAnswer::No, true, false},
      {"Cancel", MessageAnswer::Cancel, false, false},
  };
  // The cases share one fixture: Yes and No close the network, so the next case makes a new one,
  // while Cancel leaves it open.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = PathIn(c.name) + ".vlxd";
    if (docs_.Document() == nullptr) {
      ASSERT_TRUE(docs_.New());
    }
    ASSERT_TRUE(docs_.Document()->Doc().SetRowsPerColumn(30));
    ForgetWhatWasShown();
    person_.saveAnswer = c.answer;
    // The new network has no path, so a Yes goes through the save dialog, which answers with this
    // case's own file.
    person_.files = {path};

    const bool closed = docs_.Close();

    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(person_.questions.size(), 1);
    EXPECT_EQ(docs_.Document() == nullptr, c.closes);
    EXPECT_EQ(person_.discarded, c.closes ? 1 : 0);
    // Only Yes writes the file; No closes without saving, and Cancel neither saves nor closes.
    EXPECT_EQ(QFile::exists(path), c.written);
  }
}

TEST_F(Controller, ClosingAnUnmodifiedNetworkAsksNothing) {
  ASSERT_TRUE(docs_.New());

  const bool closed = docs_.Close();

  EXPECT_TRUE(closed);
  EXPECT_TRUE(person_.questions.isEmpty());
  EXPECT_EQ(docs_.Document(), nullptr);
}

// Periodic reception on, a user password and nobody logged in: the network stays open,
// and the status line says what to do.
TEST_F(Controller, ClosingWithReceptionOnAndNoLoginSaysToLogIn) {
  ASSERT_TRUE(docs_.New());
  VlxDoc& doc = docs_.Document()->Doc();
  ASSERT_TRUE(doc.ToggleRx());
  // Reception on together with a user password is what makes the close demand a login.
  ASSERT_TRUE(doc.ChangePassword(Role::User, L"", L"secret", L"secret"));
  ForgetWhatWasShown();

  const bool closed = docs_.Close();

  EXPECT_FALSE(closed);
  EXPECT_NE(docs_.Document(), nullptr);
  EXPECT_EQ(person_.statusLines, QStringList{"Log in first: Edit, User login"});
  EXPECT_EQ(person_.beeps, std::vector<BeepKind>{BeepKind::Error});
  EXPECT_TRUE(person_.questions.isEmpty());
  ASSERT_TRUE(doc.LogIn(Role::User, L"secret"));
  // Once logged in, the close goes ahead; No answers a save question, should one come, so nothing
  // is written.
  person_.saveAnswer = MessageAnswer::No;
  EXPECT_TRUE(docs_.Close());
}

TEST_F(Controller, EveryReasonHasItsOwnText) {
  struct Case {
    Reason reason;
    const char* text;
  };
  const Case cases[] = {
      {Reason::None, ""},
      {Reason::NotOpen, "No network is open"},
      {Reason::NoAccess, "Log in first: Edit, User login"},
      {Reason::LineBusy, "The serial line is busy; try again"},
      {Reason::Invalid, "The value or the request is not valid"},
      {Reason::InputOutput, "The file or the device cannot be read or written"},
      {Reason::OtherOpen, "Close the open network first"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReasonText(c.reason), QString(c.text)) << static_cast<int>(c.reason);
  }
  // The expected text is the reason's own, capitalised, not the lowercase message passed with it.
  EXPECT_EQ(ReasonText(Result::Fail(Reason::LineBusy, L"the serial line is busy; try again")),
            QString("The serial line is busy; try again"));
  // Success gives an empty text.
  EXPECT_EQ(ReasonText(Result::Ok()), QString());
}

}  // namespace
}  // namespace Velmara
