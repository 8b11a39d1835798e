// One action per command number: menus, tool bar and accelerators share it; its state follows
// the update handlers at the moments the frame asks them.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "EventLoop.hpp"
#include "FrameFixture.hpp"
#include "framework/MenuBuilder.hpp"
#include "framework/PaneStatusBar.hpp"
#include "framework/StdCommands.hpp"

namespace Velmara {
namespace VT = Velmara::Test;
namespace {

constexpr int kEdit = 32771;
constexpr int kRx = 32775;

// The actions standing for each command anywhere a person can reach one: every popup of
// the bar, however deep, the tool bar and the window's own accelerators.
std::map<int, std::set<QAction*>> Reachable(MdiMainFrame& frame) {
  std::map<int, std::set<QAction*>> found;
  std::vector<QMenu*> pending;
  for (QAction* top : frame.menuBar()->actions())
    if (top->menu() != nullptr) pending.push_back(top->menu());
  while (!pending.empty()) {
    QMenu* menu = pending.back();
    pending.pop_back();
    for (QAction* a : menu->actions()) {
      if (a->menu() != nullptr) pending.push_back(a->menu());
      else if (CommandOf(*a) != 0) found[CommandOf(*a)].insert(a);
    }
  }
  for (QAction* a : frame.ToolBar()->actions())
    if (CommandOf(*a) != 0) found[CommandOf(*a)].insert(a);
  for (QAction* a : frame.actions())
    if (!a->shortcuts().isEmpty()) found[CommandOf(*a)].insert(a);
  return found;
}

// The popup an item sits in.
QMenu* MenuOf(QAction* action) {
  for (QObject* holder : action->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(holder)) return menu;
  return nullptr;
}

struct ActionFixture : VT::FrameFixture {
  MenuTable editMenu{Menu::Popup("&File", "FILE"), Menu::Item(StdCmd::kFileNew, "&New\tCtrl+N", "NEW"),
                     Menu::Item(StdCmd::kFileClose, "&Close"), Menu::End(),
                     Menu::Popup("&Edit", "EDIT"), Menu::Item(StdCmd::kEditUndo, "&Undo\tCtrl+Z"),
                     Menu::Popup("&Format"), Menu::Item(kRx, "&Enable periodic rx", "RX"), Menu::End(),
                     Menu::Item(kEdit, "&Edit\tCtrl+E"), Menu::End()};
  DocTemplate editing{131, &editMenu, [](FrameDocument& d, const boost::any&) {
                        return new VT::FakeView(static_cast<VT::FakeDocument&>(d));
                      }};

  ActionFixture() {
    frame.SetAccelerators({{QKeySequence("Ctrl+N"), StdCmd::kFileNew},
                           {QKeySequence("Ctrl+Z"), StdCmd::kEditUndo},
                           {QKeySequence("Alt+Backspace"), StdCmd::kEditUndo},
                           {QKeySequence("Ctrl+E"), kEdit},
                           {QKeySequence("F6"), StdCmd::kNextPane}});
    frame.SetToolBar({{StdCmd::kFileNew, {}, "New", ""}, {}, {kRx, {}, "Reception", "RX"}, {kEdit, {}, "Edit", ""}});
  }

  void ShowEditingMenu() {
    frame.OpenView(editing, doc);
    VT::SpinUntil([&] { return &frame.ShownMenu() == &editMenu; });
  }
};

TEST(Actions, EachCommandHasOneActionWhereverItIsReached) {
  ActionFixture f;
  const auto onMainMenu = Reachable(f.frame);
  f.ShowEditingMenu();
  const auto onEditMenu = Reachable(f.frame);

  for (const auto* reached : {&onMainMenu, &onEditMenu}) {
    for (const auto& [id, actions] : *reached) {
      SCOPED_TRACE(id);
      ASSERT_EQ(actions.size(), 1u);
      EXPECT_EQ(*actions.begin(), f.frame.Action(id));
    }
  }
  // In the bar, the tool bar and the keys at once, and the same after the menu changed.
  EXPECT_EQ(onMainMenu.at(StdCmd::kFileNew), onEditMenu.at(StdCmd::kFileNew));
  EXPECT_TRUE(f.frame.ToolBar()->actions().contains(f.frame.Action(kRx)));
  // A button's picture stays on the bar: in a menu it would hide the check mark.
  EXPECT_FALSE(f.frame.Action(kRx)->isIconVisibleInMenu());
  EXPECT_EQ(onEditMenu.count(StdCmd::kNextPane), 1u);  // a key without an item
}

TEST(Actions, ShortcutsAreSetOnceAndTheKeysRunTheCommand) {
  ActionFixture f;
  int news = 0;
  int undos = 0;
  f.app.On(StdCmd::kFileNew, [&] { ++news; }).On(StdCmd::kEditUndo, [&] { ++undos; });
  f.frame.UpdateActions();  // the tool bar showed New greyed while nobody took it
  f.frame.show();
  f.frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.frame));

  struct Case {
    int id;
    QList<QKeySequence> keys;
  };
  const Case cases[] = {
      {StdCmd::kFileNew, {QKeySequence("Ctrl+N")}},
      {StdCmd::kEditUndo, {QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}},
      {kEdit, {QKeySequence("Ctrl+E")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(f.frame.Action(c.id)->shortcuts(), c.keys);
  }
  QTest::keyClick(&f.frame, Qt::Key_N, Qt::ControlModifier);
  QTest::keyClick(&f.frame, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(&f.frame, Qt::Key_Backspace, Qt::AltModifier);

  EXPECT_EQ(news, 1);
  EXPECT_EQ(undos, 2);
}

TEST(Actions, TextsAreCutAtTheTabAndTheKeysShowAsShortcuts) {
  struct Case {
    QString table;
    QString shown;
  };
  const Case cases[] = {
      {"&New\tCtrl+N", "&New"},
      {"Progra&m\t Ctrl+M", "Progra&m"},
      {"P&rint Setup...", "P&rint Setup..."},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ItemText(c.table), c.shown) << c.table.toStdString();

  ActionFixture f;
  f.inItalian = true;
  f.frame.Retranslate();
  f.doc.commands_.On(kEdit, [] {}).OnUpdate(kEdit, [](CommandState& s) { s.text_ = "&Modifica\tCtrl+E"; });
  f.ShowEditingMenu();
  QAction* edit = FindCommand(*f.frame.menuBar(), kEdit);
  Q_EMIT MenuOf(edit)->aboutToShow();

  EXPECT_EQ(FindCommand(*f.frame.menuBar(), StdCmd::kFileNew)->text(), "&Nuovo");
  EXPECT_EQ(edit->text(), "&Modifica");
  EXPECT_EQ(edit->shortcut(), QKeySequence("Ctrl+E"));
}

TEST(Actions, StatusTipsComeFromThePromptTableAndShowInTheMessagePane) {
  ActionFixture f;
  const std::map<int, QString> prompts{{StdCmd::kFileNew, "Create a new document"},
                                       {kEdit, "Edit a single instrument"}};
  f.frame.SetPromptProvider([&](int id) {
    const auto it = prompts.find(id);
    return it == prompts.end() ? QString() : it->second;
  });
  f.frame.SetMessageTranslator([](const QString& t) { return t == "Create a new document" ? "Crea" : t; });
  f.frame.SetIdleMessage("Ready");
  f.frame.Status().SetPaneText(1, "CAP");

  for (const auto& [id, prompt] : prompts) EXPECT_EQ(f.frame.Action(id)->statusTip(), prompt) << id;
  EXPECT_EQ(f.frame.Action(kRx)->statusTip(), "");
  QStatusTipEvent tip(f.frame.Action(StdCmd::kFileNew)->statusTip());
  QCoreApplication::sendEvent(f.frame.menuBar(), &tip);
  const QString shown = f.frame.Status().PaneText(0);
  QStatusTipEvent none{QString()};
  QCoreApplication::sendEvent(f.frame.menuBar(), &none);

  EXPECT_EQ(shown, "Crea");
  EXPECT_EQ(f.frame.Status().PaneText(0), "Ready");
  EXPECT_EQ(f.frame.Status().PaneText(1), "CAP");  // never covered by a passing message
  EXPECT_TRUE(f.frame.Status().currentMessage().isEmpty());
}

// The tool bar has no "before it opens": its buttons follow when a popup opens, when the
// active child changes, after a command and on request, all the same action.
TEST(Actions, UpdateHandlersRunWhenAPopupOpensTheChildChangesOrTheFrameIsAsked) {
  ActionFixture f;
  bool rx = false;
  int asked = 0;
  f.doc.commands_.On(kRx, [&] { rx = !rx; }).OnUpdate(kRx, [&](CommandState& s) {
    ++asked;
    s.checkable_ = true;
    s.checked_ = rx;
  });
  QAction* button = f.frame.Action(kRx);
  const bool withoutDocument = button->isEnabled();

  f.ShowEditingMenu();  // the child's document takes the command now
  const bool afterChildChange = button->isEnabled() && button->isCheckable() && !button->isChecked();
  rx = true;
  const bool staleUntilAsked = button->isChecked();
  Q_EMIT MenuOf(button)->aboutToShow();
  const bool afterPopup = button->isChecked();
  rx = false;
  f.frame.ScheduleActionUpdate();
  f.frame.ScheduleActionUpdate();
  const int before = asked;
  VT::SpinUntil([&] { return asked > before; });
  QCoreApplication::processEvents();
  const int requests = asked - before;
  button->trigger();  // a command: rx on, the state follows
  VT::SpinUntil([&] { return button->isChecked(); });

  EXPECT_FALSE(withoutDocument);
  EXPECT_TRUE(afterChildChange);
  EXPECT_FALSE(staleUntilAsked);
  EXPECT_TRUE(afterPopup);
  EXPECT_EQ(requests, 1);  // two requests, one update
  EXPECT_TRUE(rx);
  EXPECT_TRUE(button->isChecked());
}

TEST(Actions, LockPanesShowTheKeysThatAreOn) {
  struct Case {
    std::optional<LockKeys> keys;
    QStringList panes;
  };
  const Case cases[] = {
      {std::nullopt, {"", "", ""}},  // nobody to ask: blank
      {LockKeys{false, false, false}, {"", "", ""}},
      {LockKeys{true, false, false}, {"CAP", "", ""}},
      {LockKeys{false, true, true}, {"", "NUM", "SCRL"}},
  };
  VT::FrameFixture f;
  std::optional<LockKeys> now;
  f.frame.SetLockKeySource([&] { return now; });
  f.frame.SetLockPaneTexts("CAP", "NUM", "SCRL");
  for (const Case& c : cases) {
    now = c.keys;
    // A lock key let go anywhere in the program.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_CapsLock, Qt::NoModifier);
    QCoreApplication::sendEvent(f.frame.menuBar(), &release);
    const QStringList panes{f.frame.Status().PaneText(1), f.frame.Status().PaneText(2), f.frame.Status().PaneText(3)};
    EXPECT_EQ(panes, c.panes);
  }
}

}  // namespace
}  // namespace Velmara
