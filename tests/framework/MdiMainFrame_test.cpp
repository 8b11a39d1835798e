/*
 * Exercises the multiple-document main frame through FrameFixture: menus built from tables and
 * retranslated, the switch to a template's menu while its view is active, and placement of child
 * windows. It also covers command routing and update handlers, the tool bar and accelerators,
 * posting from other threads, close guards, recent-file and window lists, and status-bar prompts.
 * Popups are never really opened; Show emits aboutToShow so the update handlers run as on a click.
 * Changes that arrive through the event loop are awaited with SpinUntil before they are checked.
 * The last test covers RecentFileList alone against the user settings.
 */
#include "framework/MdiMainFrame.hpp"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <thread>

#include "EventLoop.hpp"
#include "FrameFixture.hpp"
#include "LogCapture.hpp"
#include "Pointer.hpp"
#include "base/Assert.hpp"
#include "document/CommPause.hpp"
#include "framework/JobReceiver.hpp"
#include "framework/MenuBuilder.hpp"
#include "framework/PaneStatusBar.hpp"
#include "framework/RecentFileList.hpp"
#include "framework/StdCommands.hpp"

namespace Velmara {
namespace {

// Texts of the top-level bar entries in order, so a whole bar can be compared in one expectation.
QStringList TopTexts(QMenuBar& bar) {
  QStringList texts;
  for (QAction* a : bar.actions()) texts << a->text();
  return texts;
}

// FindCommand locates the command's action anywhere in the bar, and the popup is the QMenu among
// the objects that action was added to. Returns null when the id is absent or no menu holds the
// action.
QMenu* PopupOf(QMenuBar& bar, int id) {
  QAction* item = FindCommand(bar, id);
  if (item == nullptr) return nullptr;
  for (QObject* holder : item->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(holder)) return menu;
  return nullptr;
}

// Opens a popup the way a click does: its update handlers run first.
void Show(QMenu& menu) { Q_EMIT menu.aboutToShow(); }

TEST(MdiMainFrame, BuildsTheMenuFromTheTableAndRewritesItsTexts) {
  VL::Test::FrameFixture f;
  QMenuBar& bar = *f.frame.menuBar();
  const QStringList english = TopTexts(bar);
  const QString newText = FindCommand(bar, 57600)->text();

  // Setting the flag alone changes no text; Retranslate makes the frame ask the provider again.
  f.inItalian = true;
  f.frame.Retranslate();

  EXPECT_EQ(english, (QStringList{"&File", "&Help"}));
  EXPECT_EQ(newText, "&New");  // the key after the tab is the action's shortcut
  EXPECT_EQ(TopTexts(bar), (QStringList{"&File IT", "&Aiuto"}));
  EXPECT_EQ(FindCommand(bar, 57600)->text(), "&Nuovo");
  EXPECT_EQ(FindCommand(bar, 57601)->text(), "&Open...");  // no key: own text
}

TEST(MdiMainFrame, ActiveViewShowsItsTemplateMenuAndTheMainMenuReturns) {
  VL::Test::FrameFixture f;
  f.inItalian = true;
  f.frame.Retranslate();

  MdiChildFrame* child = f.frame.OpenView(f.options, f.doc);
  // The switch to the options template's menu is awaited through the event loop rather than
  // checked right after OpenView.
  VL::Test::SpinUntil([&] { return &f.frame.ShownMenu() == &f.docMenu; });
  const QStringList docMenu = TopTexts(*f.frame.menuBar());
  f.frame.CloseViewsOf(f.doc);
  VL::Test::SpinUntil([&] { return &f.frame.ShownMenu() != &f.docMenu; });

  ASSERT_NE(child, nullptr);
  // Retranslate ran before the view opened, yet the document menu comes up in Italian; &Window has
  // no key and keeps its own text.
  EXPECT_EQ(docMenu, (QStringList{"&File IT", "&Modifica", "&Window"}));
  // After the document's last view closes, the main menu is shown again, still in Italian.
  EXPECT_EQ(TopTexts(*f.frame.menuBar()), (QStringList{"&File IT", "&Aiuto"}));
  EXPECT_TRUE(f.frame.Children().empty());
}

// A view that asks for no size still opens big enough to be used, and a second one
// cascades from the first instead of covering it.
TEST(MdiMainFrame, NewViewsOpenAtAUsableSizeAndCascade) {
  VL::Test::FrameFixture f;
  f.frame.resize(1200, 900);
  f.frame.show();
  // The viewport, not the frame, is the room a child has; with a 1200 by 900 frame the first child
  // must take at least two thirds of it each way.
  const QSize area = f.frame.findChild<QMdiArea*>()->viewport()->size();

  MdiChildFrame* first = f.frame.OpenView(f.plain, f.doc);
  MdiChildFrame* second = f.frame.OpenView(f.plain, f.doc);

  EXPECT_GE(first->width(), area.width() * 2 / 3);
  EXPECT_GE(first->height(), area.height() * 2 / 3);
  // The second child keeps the first one's size, starts lower and further right, and still lies
  // wholly inside the viewport.
  EXPECT_EQ(second->size(), first->size());
  EXPECT_GT(second->x(), first->x());
  EXPECT_GT(second->y(), first->y());
  EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(second->geometry()));
}

TEST(MdiMainFrame, ArrangeIconsLinesUpTheMinimisedChildrenAtTheBottom) {
  VL::Test::FrameFixture f;
  f.frame.resize(1000, 700);
  f.frame.show();
  MdiChildFrame* open = f.frame.OpenView(f.plain, f.doc);
  MdiChildFrame* first = f.frame.OpenView(f.plain, f.doc);
  MdiChildFrame* second = f.frame.OpenView(f.plain, f.doc);
  first->showMinimized();
  second->showMinimized();
  // Dragged somewhere, as people leave them.
  first->move(300, 40);
  second->move(20, 200);
  const QRect openBefore = open->geometry();

  // Minimised children are placed in the order they were opened, not by where they were dragged.
  // First, moved to x 300, still ends at x 0, and second, moved to x 20, follows at first's width;
  // both sit on the viewport's bottom edge.
  f.frame.RunCommand(StdCmd::kWindowArrange);

  const int bottom = f.frame.Mdi().viewport()->height();
  EXPECT_EQ(first->geometry().topLeft(), QPoint(0, bottom - first->height()));
  EXPECT_EQ(second->geometry().topLeft(), QPoint(first->width(), bottom - second->height()));
  // The child that is not minimised keeps its geometry.
  EXPECT_EQ(open->geometry(), openBefore);
  EXPECT_TRUE(f.frame.UpdateCommand(StdCmd::kWindowArrange).enabled_);
}

TEST(MdiMainFrame, UpdateHandlersSetCheckMarksAndTextsBeforeThePopupOpens) {
  VL::Test::FrameFixture f;
  bool rxOn = false;
  bool loggedIn = true;
  // Handlers sit on the document's map, which the options view opened below routes to; each
  // trigger flips rxOn and the update handler mirrors it into the check mark.
  f.doc.commands_.On(32775, [&] { rxOn = !rxOn; }).OnUpdate(32775, [&](CommandState& s) {
    s.checkable_ = true;
    s.checked_ = rxOn;
  });
  f.doc.commands_.On(32808, [] {}).OnUpdate(32808, [&](CommandState& s) {
    s.checkable_ = true;
    s.checked_ = loggedIn;
    // An update handler may also replace the item's text while setting its check mark.
    s.text_ = QStringLiteral("User &logout");
  });
  f.frame.OpenView(f.options, f.doc);
  VL::Test::SpinUntil([&] { return &f.frame.ShownMenu() == &f.docMenu; });
  QMenuBar& bar = *f.frame.menuBar();
  QMenu* edit = PopupOf(bar, 32775);
  ASSERT_NE(edit, nullptr);

  Show(*edit);
  // The check mark is read after Show because the state is applied when the popup's update
  // handlers run: false before the trigger, true after the second Show.
  const bool rxBefore = FindCommand(bar, 32775)->isChecked();
  FindCommand(bar, 32775)->trigger();
  Show(*edit);

  EXPECT_FALSE(rxBefore);
  EXPECT_TRUE(rxOn);
  EXPECT_TRUE(FindCommand(bar, 32775)->isChecked());
  EXPECT_TRUE(FindCommand(bar, 32808)->isChecked());
  EXPECT_EQ(FindCommand(bar, 32808)->text(), "User &logout");
}

TEST(MdiMainFrame, CommandsGoFromTheActiveViewToTheApplication) {
  VL::Test::FrameFixture f;
  std::string ran;
  f.doc.commands_.On(1, [&] { ran += "doc1 "; }).On(2, [&] { ran += "doc2 "; });
  f.app.On(2, [&] { ran += "app2 "; }).On(3, [&] { ran += "app3 "; });
  MdiChildFrame* child = f.frame.OpenView(f.options, f.doc);
  static_cast<VL::Test::FakeView*>(child->View())->On(1, [&] { ran += "view1 "; });
  child->Commands().On(4, [&] { ran += "frame4 "; });

  // Traced id by id: the view takes 1 before the document sees it, the document takes 2 ahead of
  // the application, only the application takes 3, the child frame's map takes 4 and nobody takes
  // 5. After the views close, 1 reaches nobody and 2 reaches the application, so document handlers
  // are reached only through an open view.
  for (int id : {1, 2, 3, 4, 5}) f.frame.RunCommand(id);
  f.frame.CloseViewsOf(f.doc);
  for (int id : {1, 2}) f.frame.RunCommand(id);

  EXPECT_EQ(ran, "view1 doc2 app3 frame4 app2 ");
}

TEST(MdiMainFrame, FrameOwnCommandsToggleBarsWithCheckMarks) {
  VL::Test::FrameFixture f;
  f.frame.SetToolBar({{StdCmd::kFileNew, {}, "New", ""}});

  // The status bar starts shown, so one run of its command hides it; the tool bar set above is
  // hidden the same way.
  const bool shownBefore = f.frame.UpdateCommand(StdCmd::kViewStatusBar).checked_;
  f.frame.RunCommand(StdCmd::kViewStatusBar);
  f.frame.RunCommand(StdCmd::kViewToolBar);

  EXPECT_TRUE(shownBefore);
  EXPECT_FALSE(f.frame.UpdateCommand(StdCmd::kViewStatusBar).checked_);
  EXPECT_FALSE(f.frame.UpdateCommand(StdCmd::kViewToolBar).checked_);
  EXPECT_TRUE(f.frame.UpdateCommand(StdCmd::kViewToolBar).checkable_);
  EXPECT_FALSE(f.frame.UpdateCommand(12345).enabled_);  // nobody takes it
}

TEST(MdiMainFrame, ToolBarButtonsRunTheirCommandsAlongTheRouteAndFollowTheirStates) {
  VL::Test::FrameFixture f;
  MdiChildFrame* child = f.frame.OpenView(f.options, f.doc);
  auto& view = *static_cast<VL::Test::FakeView*>(child->View());
  bool rx = false;
  view.On(32775, [&] { rx = !rx; }).OnUpdate(32775, [&](CommandState& s) {
    s.checkable_ = true;
    s.checked_ = rx;
  });
  int pictures = 0;
  // Each entry gives command, icon maker, text and text key, and an empty entry becomes a
  // separator. The icon maker runs once, when the bar is set, and not again on Retranslate, as
  // pictures staying 1 shows.
  f.frame.SetToolBar({{32775, [&] { ++pictures; return QIcon(); }, "Reception", "RX"},
                      {},
                      {12345, {}, "Nobody's", ""}});
  const QList<QAction*> buttons = f.frame.ToolBar()->actions();

  // Button 0 routes to the view's handler, which flips rx; button 2's id has no handler, so it is
  // disabled.
  buttons[0]->trigger();
  buttons[2]->trigger();
  f.inItalian = true;
  f.frame.Retranslate();

  ASSERT_EQ(buttons.size(), 3);
  EXPECT_EQ(CommandOf(*buttons[0]), 32775);
  EXPECT_TRUE(buttons[1]->isSeparator());
  EXPECT_EQ(pictures, 1);
  EXPECT_TRUE(rx);
  EXPECT_TRUE(buttons[0]->isChecked());
  EXPECT_FALSE(buttons[2]->isEnabled());
  // The tool tip is the translation of the key RX, ampersand included; the entry without a key
  // keeps its own text.
  EXPECT_EQ(buttons[0]->toolTip(), "Ricezione &periodica");
  EXPECT_EQ(buttons[2]->toolTip(), "Nobody's");
}

TEST(MdiMainFrame, AcceleratorsRunEnabledCommandsOnly) {
  VL::Test::FrameFixture f;
  int news = 0;
  bool enabled = false;
  f.app.On(StdCmd::kFileNew, [&] { ++news; }).OnUpdate(StdCmd::kFileNew, [&](CommandState& s) {
    s.enabled_ = enabled;
  });
  // The accelerator becomes an action on the frame carrying the shortcut, found below by comparing
  // shortcuts.
  f.frame.SetAccelerators({{QKeySequence("Ctrl+N"), StdCmd::kFileNew}});
  QAction* accel = nullptr;
  for (QAction* a : f.frame.actions()) {
    if (a->shortcut() == QKeySequence("Ctrl+N")) accel = a;
  }
  ASSERT_NE(accel, nullptr);

  // The first trigger comes while the update handler reports the command disabled and runs
  // nothing; only the second, after enabling, counts.
  accel->trigger();
  enabled = true;
  accel->trigger();

  EXPECT_EQ(news, 1);
}

TEST(MdiMainFrame, ExceptionInACommandHandlerIsLoggedAndCommandsGoOn) {
  VL::Test::FrameFixture f;
  VL::Test::LogCapture errors(ErrorLog());
  VL::Test::BeepRecorder beeps;
  int after = 0;
  // Command 7 throws; the frame catches it, logs the message with its prefix, gives one default
  // beep through the recorder and reports the command as not taken, while command 8 still runs.
  f.app.On(7, [] { throw std::out_of_range("no instrument 300"); }).On(8, [&] { ++after; });

  const bool taken = f.frame.RunCommand(7);
  f.frame.RunCommand(8);

  EXPECT_FALSE(taken);
  EXPECT_NE(errors.Text().find("Error in TheApp::Run(): no instrument 300\n"), std::string::npos);
  EXPECT_EQ(beeps.Kinds(), std::vector<BeepKind>{BeepKind::Default});
  EXPECT_EQ(after, 1);
}

TEST(MdiMainFrame, CommandPostedFromAWorkerRunsOnTheGuiThread) {
  VL::Test::FrameFixture f;
  QThread* ranOn = nullptr;
  f.app.On(136, [&] { ranOn = QThread::currentThread(); });

  // The worker is joined before spinning, so the post has happened; the handler can run only when
  // the GUI thread's event loop turns inside SpinUntil.
  std::thread([&] { f.frame.PostCommand(136); }).join();
  VL::Test::SpinUntil([&] { return ranOn != nullptr; });

  EXPECT_EQ(ranOn, QThread::currentThread());
}

// A command that waits for the line to pause runs the event loop; commands and new windows
// posted meanwhile wait for it to return, then run in the order they came.
TEST(MdiMainFrame, WorkPostedWhileACommandWaitsForThePauseRunsAfterItInOrder) {
  VL::Test::FrameFixture f;
  std::vector<std::string> order;
  CommFlags flags;
  // The busy check returns true while busyLooks reads 3, 2 and 1 and false at 0, so the pause sees
  // the line busy three times before it is taken.
  int busyLooks = 3;
  f.app.On(135, [&] {
    order.push_back("pause begins");
    // The worker queues a command, a job that opens a window and another command, and is joined,
    // so all three wait before the pause starts pumping.
    std::thread([&] {
      f.frame.PostCommand(136);
      f.frame.Poster().Post([&] {
        order.push_back(f.frame.OpenView(f.plain, f.doc) != nullptr ? "window" : "no window");
      });
      f.frame.PostCommand(137);
    }).join();
    // Posted by a timer that fires inside the pause's own event pumping, so 138 is queued last.
    QTimer::singleShot(0, [&] { f.frame.PostCommand(138); });
    const CommPause pause(
        flags, [&] { return busyLooks-- > 0; }, [] {}, {std::chrono::seconds(5), std::chrono::milliseconds(20)},
        [](std::chrono::milliseconds upTo) {
          // The pause pumps the GUI event loop through this function for at most the time it is
          // given; the posted work still does not run inside it.
          QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(upTo.count()));
        },
        [] { return std::make_shared<JobHold>(); });
    // No child exists yet when the pause returns, so the window job was held back until command
    // 135 finished.
    order.push_back(pause.Taken() && f.frame.Children().empty() ? "pause taken" : "pause broken");
  });
  for (int id : {136, 137, 138}) f.app.On(id, [&order, id] { order.push_back(std::to_string(id)); });

  f.frame.PostCommand(135);
  VL::Test::SpinUntil([&] { return order.size() == 6; });

  EXPECT_EQ(order, (std::vector<std::string>{"pause begins", "pause taken", "136", "window", "137", "138"}));
  EXPECT_FALSE(JobHold::Active());
}

TEST(MdiMainFrame, CloseGuardsKeepTheWindowsOpen) {
  VL::Test::FrameFixture f;
  bool mayClose = false;
  bool askedByWindowSystem = true;
  // The flag starts true, so reading false afterwards shows the exit command asked the guard with
  // false.
  f.frame.SetCloseGuard([&](bool byWindowSystem) {
    askedByWindowSystem = byWindowSystem;
    return mayClose;
  });
  f.frame.SetChildCloseGuard([&](MdiChildFrame&) { return mayClose; });
  f.frame.show();
  MdiChildFrame* child = f.frame.OpenView(f.plain, f.doc);

  // The child guard refuses, so close returns false and the child stays open.
  const bool childClosed = child->close();
  f.frame.RunCommand(StdCmd::kAppExit);
  const bool visibleAfterRefusal = f.frame.isVisible();
  mayClose = true;
  // Once allowed, the same exit command hides the frame.
  f.frame.RunCommand(StdCmd::kAppExit);

  EXPECT_FALSE(childClosed);
  EXPECT_TRUE(visibleAfterRefusal);
  EXPECT_FALSE(askedByWindowSystem);  // the exit command, not the close box
  EXPECT_FALSE(f.frame.isVisible());
}

TEST(MdiMainFrame, RecentFilesAndWindowsAppearInTheirPopups) {
  VL::Test::FrameFixture f;
  RecentFileList recent;
  // Newest first: after these two adds, new.vlxd is item 1 and old.vlxd item 2, which the text &2
  // checks.
  recent.Add("/plant/old.vlxd");
  recent.Add("/plant/new.vlxd");
  f.frame.SetRecentFiles(&recent);
  QString opened;
  f.app.OnRange(StdCmd::kFirstRecentFile, StdCmd::kLastRecentFile, [&](int id) {
    // The menu id minus the first recent id is the list index: the second item gives index 1,
    // old.vlxd.
    opened = recent.Paths()[static_cast<std::size_t>(id - StdCmd::kFirstRecentFile)];
  });
  // The File popup is found through its New command; showing it fills in the recent entries.
  QMenu* file = PopupOf(*f.frame.menuBar(), StdCmd::kFileNew);

  Show(*file);
  Show(*file);  // a second opening rebuilds, never doubles, the list
  QAction* second = FindCommand(*f.frame.menuBar(), StdCmd::kFirstRecentFile + 1);
  const bool noThird = FindCommand(*f.frame.menuBar(), StdCmd::kFirstRecentFile + 2) == nullptr;
  ASSERT_NE(second, nullptr);
  const QString secondText = second->text();
  second->trigger();
  f.frame.OpenView(f.options, f.doc);
  f.frame.OpenView(f.options, f.doc);
  VL::Test::SpinUntil([&] { return &f.frame.ShownMenu() == &f.docMenu; });
  // Two views of one document: the window items carry the document's title, and the item for the
  // view opened last is the checked one.
  Show(*PopupOf(*f.frame.menuBar(), StdCmd::kWindowTile));

  EXPECT_EQ(secondText, "&2 /plant/old.vlxd");
  EXPECT_TRUE(noThird);
  EXPECT_EQ(opened, "/plant/old.vlxd");
  EXPECT_EQ(FindCommand(*f.frame.menuBar(), StdCmd::kFirstWindow)->text(), "&1 Plant");
  EXPECT_TRUE(FindCommand(*f.frame.menuBar(), StdCmd::kFirstWindow + 1)->isChecked());
}

TEST(MdiMainFrame, TheProgramsOwnChildFrameKindFramesNewViews) {
  struct OwnChild : MdiChildFrame {
    using MdiChildFrame::MdiChildFrame;
  };
  VL::Test::FrameFixture f;
  // The factory replaces the frame's own child type; the child still gets the template and takes
  // its title from the document.
  f.frame.SetChildFactory([](const DocTemplate& t, FrameDocument& d, QWidget* v) {
    return new OwnChild(t, d, v);
  });

  MdiChildFrame* child = f.frame.OpenView(f.plain, f.doc);

  EXPECT_NE(dynamic_cast<OwnChild*>(child), nullptr);
  EXPECT_EQ(&child->Template(), &f.plain);
  EXPECT_EQ(child->windowTitle(), "Plant");
}

TEST(MdiMainFrame, StatusLinesHaveTheirPanesAndPromptsPassTheTranslator) {
  VL::Test::FrameFixture f;
  f.frame.SetMessageTranslator([](const QString& t) { return t == "Ready" ? "Pronto" : t; });
  f.frame.SetPromptProvider([](int id) { return id == 57600 ? "Create a network" : ""; });
  f.frame.SetIdleMessage("Ready");
  MdiChildFrame* child = f.frame.OpenView(f.plain, f.doc);
  child->Status().SetPaneText(1, "RX");
  QMenu* file = PopupOf(*f.frame.menuBar(), StdCmd::kFileNew);

  // The idle message passes through the translator, so Ready shows as Pronto; hovering a menu item
  // shows its prompt and hiding the popup restores the idle text.
  const QString idle = f.frame.Status().PaneText(0);
  Q_EMIT file->hovered(FindCommand(*f.frame.menuBar(), StdCmd::kFileNew));
  const QString prompt = f.frame.Status().PaneText(0);
  Q_EMIT file->aboutToHide();

  EXPECT_EQ(f.frame.Status().PaneCount(), 4);
  EXPECT_EQ(child->Status().PaneCount(), 3);
  EXPECT_EQ(child->Status().PaneText(1), "RX");
  EXPECT_EQ(idle, "Pronto");
  EXPECT_EQ(prompt, "Create a network");
  EXPECT_EQ(f.frame.Status().PaneText(0), "Pronto");
  // A child's bar has three panes, indexes 0 to 2, so index 3 raises AssertionFailure; the error
  // log is captured around it.
  VL::Test::LogCapture errors(ErrorLog());
  EXPECT_THROW(child->Status().SetPaneText(3, "x"), AssertionFailure);
}

TEST(MdiMainFrame, ToolBarButtonsShowTheirPromptWhileThePointerRestsOnThem) {
  VL::Test::FrameFixture f;
  f.frame.SetMessageTranslator([](const QString& t) { return t == "Ready" ? "Pronto" : t; });
  f.frame.SetPromptProvider([](int id) { return id == 57600 ? "Create a network" : ""; });
  f.frame.SetIdleMessage("Ready");
  f.frame.SetToolBar({{57600, {}, "New", ""}, {}, {12345, {}, "Nobody's", ""}});
  QToolBar& bar = *f.frame.ToolBar();
  QWidget& withPrompt = *bar.widgetForAction(bar.actions()[0]);
  QWidget& without = *bar.widgetForAction(bar.actions()[2]);
  const auto pane = [&] { return f.frame.Status().PaneText(0); };

  // Leaving a button restores the idle text, and a button whose prompt is empty shows the idle
  // text. A message set while the pointer rests on a button stays after it leaves.
  VL::Test::PointerEnters(withPrompt);
  const QString onButton = pane();
  VL::Test::PointerLeaves(withPrompt);
  const QString afterLeaving = pane();
  VL::Test::PointerEnters(without);
  const QString onButtonWithoutPrompt = pane();
  VL::Test::PointerLeaves(without);
  VL::Test::PointerEnters(withPrompt);
  f.frame.SetMessage("Saved");  // what a command said while the pointer was there
  VL::Test::PointerLeaves(withPrompt);

  EXPECT_EQ(onButton, "Create a network");
  EXPECT_EQ(afterLeaving, "Pronto");
  EXPECT_EQ(onButtonWithoutPrompt, "Pronto");
  EXPECT_EQ(pane(), "Saved");
}

TEST(RecentFileList, KeepsSixteenNewestFirstInTheUserSettings) {
  QSettings settings;
  RecentFileList list;
  // Twenty adds keep 19 down to 4, sixteen paths. Re-adding 5, already at index 14, moves it to
  // the front without a copy, so 4 stays last at index 15.
  for (int i = 0; i < 20; ++i) list.Add(QStringLiteral("/plant/%1.vlxd").arg(i));
  list.Add("/plant/5.vlxd");

  list.Save(settings);
  RecentFileList again;
  again.Load(settings);

  ASSERT_EQ(again.Paths().size(), 16u);
  EXPECT_EQ(again.Paths()[0], "/plant/5.vlxd");
  EXPECT_EQ(again.Paths()[1], "/plant/19.vlxd");
  EXPECT_EQ(again.Paths()[15], "/plant/4.vlxd");
  // The default QSettings is used, and its file name must carry the program's name.
  EXPECT_TRUE(settings.fileName().contains("Velmara")) << settings.fileName().toStdString();
}

}  // namespace
}  // namespace Velmara
