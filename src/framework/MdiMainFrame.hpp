#pragma once
// The main window: a multiple-document area of child frames, the menu bar built from tables
// (the main menu, or the active view's template menu), accelerators, a tool bar and a status
// bar of four panes. It routes command numbers along the active view, its document, the
// child frame, itself and the application. The program's own main frame derives from it.
// Each command number has one action, shared by every menu, the tool bar and the
// accelerators; its state follows the update handlers when a popup is about to show, when
// the active child changes, after a command and when asked (a document's signal).

#include <QMainWindow>

#include <functional>
#include <map>
#include <optional>

#ifndef Q_MOC_RUN
#include <boost/any.hpp>
#endif
#include <vector>

#include "framework/CommandMap.hpp"
#include "framework/CommandRouter.hpp"
#include "framework/GuiPoster.hpp"
#include "framework/LockKeys.hpp"
#include "framework/MenuBuilder.hpp"
#include "framework/MenuTable.hpp"
#include "framework/TextProvider.hpp"

class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace Velmara {

class MdiChildFrame;
class DocTemplate;
class FrameDocument;
class JobReceiver;
class PaneStatusBar;
class RecentFileList;

class MdiMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int kPanes = 4;

  explicit MdiMainFrame(QWidget* parent = nullptr);
  ~MdiMainFrame() override;

  // Set-up, before the frame is shown.
  void SetTextProvider(TextProvider texts);
  void SetMainMenu(MenuTable table);
  // Each command's keys become its action's shortcuts, set once.
  void SetAccelerators(const AccelTable& table);
  // One button per entry, the command's own action: it runs its command along the same route
  // as the menus and shows it enabled and checked as the command's update handler says.
  void SetToolBar(const ToolTable& table);
  void SetApplicationTarget(CommandTarget* app) { app_ = app; }
  void SetRecentFiles(const RecentFileList* list) { recent_ = list; }
  // The status prompt of the command under the pointer, in a menu or on a tool bar button
  // (empty: the idle message); also each action's status tip.
  void SetPromptProvider(std::function<QString(int id)> prompts);
  // Where the state of the lock keys comes from (nothing: unknown, the panes stay blank), and
  // the panes' texts while a key is locked.
  void SetLockKeySource(std::function<std::optional<LockKeys>()> source);
  void SetLockPaneTexts(const QString& caps, const QString& num, const QString& scroll);
  // Shows the lock keys' state in panes 1 to 3; runs by itself when a key is let go and
  // when the window becomes active.
  void RefreshLockPanes();
  // Every message of pane 0 passes through it (a dictionary of source texts, say).
  void SetMessageTranslator(std::function<QString(const QString&)> t) { translate_ = std::move(t); }
  void SetIdleMessage(const QString& text);
  // Asked before the main window closes; false keeps it open. `byWindowSystem` tells the close
  // box or the system menu from the program's own close (the exit command).
  void SetCloseGuard(std::function<bool(bool byWindowSystem)> mayClose) {
    mayClose_ = std::move(mayClose);
  }
  // Asked when a person closes a child frame; false keeps it open.
  void SetChildCloseGuard(std::function<bool(MdiChildFrame&)> guard) { childGuard_ = std::move(guard); }
  // Makes the frame of a new view (the program's own child frame kind); by default a plain
  // MdiChildFrame.
  using ChildFactory =
      std::function<MdiChildFrame*(const DocTemplate& tmpl, FrameDocument& doc, QWidget* view)>;
  void SetChildFactory(ChildFactory factory) { childFactory_ = std::move(factory); }
  // Files dropped on the window.
  void SetDropHandler(std::function<void(const QString& path)> open) { drop_ = std::move(open); }

  // Views. The document must outlive its frames (CloseViewsOf before it goes).
  // The context goes to the template's view factory and stays with the frame, so that a new
  // window of the same view shows the same thing.
  MdiChildFrame* OpenView(const DocTemplate& tmpl, FrameDocument& doc, const boost::any& context = {});
  MdiChildFrame* ActiveChild() const;
  std::vector<MdiChildFrame*> Children() const;  // in creation order
  std::vector<MdiChildFrame*> ChildrenOf(const FrameDocument& doc) const;
  // Destroys the document's frames and views at once; not from a handler of one of those
  // views.
  void CloseViewsOf(const FrameDocument& doc);
  // Captions follow the document's title.
  void RefreshCaptions(const FrameDocument& doc);
  QMdiArea& Mdi() { return *mdi_; }

  // The one action of a command number, made on first use.
  QAction* Action(int id);
  // Every command that has an action, in number order.
  std::vector<int> ActionCommands() const;
  // Asks the update handler of every action's command now; Schedule does it once the
  // events at hand are handled, however often it is called meanwhile.
  void UpdateActions();
  void ScheduleActionUpdate();

  // Commands. RunCommand routes at once (an exception in a handler is logged and beeped);
  // PostCommand may be called from any thread and runs it later on the GUI thread.
  bool RunCommand(int id);
  CommandState UpdateCommand(int id) const;
  void PostCommand(int id) const;
  GuiPoster Poster() const;
  // The frame's own handlers (tool bar, status bar, windows, exit), before the application's.
  CommandMap& Commands() { return commands_; }

  // Texts and bars.
  void Retranslate();
  void RedrawMenu();
  PaneStatusBar& Status() { return *status_; }
  QToolBar* ToolBar() const { return toolBar_; }
  // Asks the update handler of every button's command.
  void UpdateToolBar();
  void SetMessage(const QString& text);
  // The menu table shown now (the main one, or the active view's).
  const MenuTable& ShownMenu() const { return *shown_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  CommandRouter::Chain Route() const;
  MenuHooks Hooks();
  void ShowMenuOf(QMdiSubWindow* window);
  std::vector<QString> WindowTitles() const;
  void OpenAnotherView();
  // Window, Arrange Icons: the minimised children in a row along the bottom of the area.
  void ArrangeIcons();
  void RetranslateToolBar();
  void ShowPrompt(int id);
  void EndPrompt();

  QMdiArea* mdi_;
  PaneStatusBar* status_;
  QToolBar* toolBar_ = nullptr;
  std::map<int, QAction*> actions_;  // owned by the frame
  bool updatePending_ = false;
  std::function<std::optional<LockKeys>()> lockKeys_;
  QString lockTexts_[3];
  JobReceiver* jobs_;
  GuiPoster poster_;
  CommandMap commands_;
  CommandRouter router_;
  CommandTarget* app_ = nullptr;
  const RecentFileList* recent_ = nullptr;
  TextProvider texts_;
  MenuTable mainMenu_;
  const MenuTable* shown_ = &mainMenu_;
  ToolTable tools_;
  QString idle_;
  QString promptShown_;  // pane 0 as the last prompt left it
  std::function<QString(int)> prompts_;
  std::function<QString(const QString&)> translate_;
  std::function<bool(bool)> mayClose_;
  std::function<bool(MdiChildFrame&)> childGuard_;
  std::function<void(const QString&)> drop_;
  ChildFactory childFactory_;
};

}  // namespace Velmara
