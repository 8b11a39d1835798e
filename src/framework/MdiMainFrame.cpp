/*
 * The main window of the multi-document interface. It owns the MDI area, a status bar (pane 0
 * shows messages and prompts, panes 1 to 3 the lock keys) and a JobReceiver for jobs from other
 * threads. Commands run through QActions that Action makes on demand; a command runs only when the
 * router reports it enabled. The route is the active child's view, its document, its frame, this
 * frame's own map and then app_. The menu bar is refilled when the active child's template brings
 * another menu table, and action states are refreshed after each command through a zero-delay
 * timer.
 */
#include "framework/MdiMainFrame.hpp"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QApplication>
#include <QKeyEvent>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <optional>

#include "framework/ChildPlacement.hpp"
#include "framework/MdiChildFrame.hpp"
#include "framework/DispatchGuard.hpp"
#include "framework/DocTemplate.hpp"
#include "framework/FrameDocument.hpp"
#include "framework/JobReceiver.hpp"
#include "framework/PaneStatusBar.hpp"
#include "framework/RecentFileList.hpp"
#include "framework/StdCommands.hpp"

namespace Velmara {

// router_ calls Route lazily for each command, and poster_ is taken from jobs_, which must already
// be built.
MdiMainFrame::MdiMainFrame(QWidget* parent)
    : QMainWindow(parent),
      mdi_(new QMdiArea(this)),
      status_(new PaneStatusBar(kPanes, this)),
      jobs_(new JobReceiver(this)),
      poster_(jobs_->Poster()),
      router_([this] { return Route(); }) {
  setCentralWidget(mdi_);
  setStatusBar(status_);
  setAcceptDrops(true);
  // Queued: a command run from a menu may close the last view, and the bar holding that
  // menu must not be rebuilt under it.
  connect(mdi_, &QMdiArea::subWindowActivated, this,
          [this] { ShowMenuOf(mdi_->currentSubWindow()); }, Qt::QueuedConnection);

  commands_.On(StdCmd::kAppExit, [this] { close(); });
  commands_.On(StdCmd::kViewToolBar, [this] {
    // Toggles the bar: a hidden bar is shown, a shown bar is hidden.
    if (toolBar_ != nullptr) toolBar_->setVisible(toolBar_->isHidden());
  });
  commands_.OnUpdate(StdCmd::kViewToolBar, [this](CommandState& s) {
    s.enabled_ = toolBar_ != nullptr;
    s.checkable_ = true;
    s.checked_ = toolBar_ != nullptr && !toolBar_->isHidden();
  });
  commands_.On(StdCmd::kViewStatusBar, [this] { status_->setVisible(status_->isHidden()); });
  commands_.OnUpdate(StdCmd::kViewStatusBar, [this](CommandState& s) {
    s.checkable_ = true;
    s.checked_ = !status_->isHidden();
  });
  // Key events of any window of the program pass here: a lock key let go changes its pane.
  qApp->installEventFilter(this);
  // The default source asks the X server; SetLockKeySource replaces it.
  lockKeys_ = &QueryLockKeys;

  commands_.On(StdCmd::kWindowCascade, [this] { mdi_->cascadeSubWindows(); });
  commands_.On(StdCmd::kWindowTile, [this] { mdi_->tileSubWindows(); });
  commands_.On(StdCmd::kWindowNew, [this] { OpenAnotherView(); });
  commands_.On(StdCmd::kWindowArrange, [this] { ArrangeIcons(); });
  // One handler serves all window-list numbers: kFirstWindow activates the first child in creation
  // order and kFirstWindow + 2 the third, while a number past the last child does nothing.
  commands_.OnRange(StdCmd::kFirstWindow, StdCmd::kLastWindow, [this](int id) {
    const auto children = Children();
    const auto index = static_cast<std::size_t>(id - StdCmd::kFirstWindow);
    if (index < children.size()) mdi_->setActiveSubWindow(children[index]);
  });
  // Update handlers are registered per number because CommandMap ranges carry only run handlers;
  // each one checks the item whose child is active.
  for (int id = StdCmd::kFirstWindow; id <= StdCmd::kLastWindow; ++id) {
    commands_.OnUpdate(id, [this, id](CommandState& s) {
      const auto children = Children();
      const auto index = static_cast<std::size_t>(id - StdCmd::kFirstWindow);
      s.checkable_ = true;
      s.checked_ = index < children.size() && children[index] == ActiveChild();
    });
  }
}

MdiMainFrame::~MdiMainFrame() {
  // No job may reach a frame that is being taken apart.
  delete jobs_;
}

void MdiMainFrame::SetTextProvider(TextProvider texts) {
  texts_ = std::move(texts);
  Retranslate();
}

void MdiMainFrame::SetMainMenu(MenuTable table) {
  mainMenu_ = std::move(table);
  // The bar is refilled only while it shows the main menu; a child's own menu stays until the main
  // menu is shown again.
  if (shown_ == &mainMenu_) FillMenuBar(*menuBar(), mainMenu_, texts_, Hooks());
}

QAction* MdiMainFrame::Action(int id) {
  // try_emplace makes a slot only for a new number, so each number gets one QAction shared by
  // menus, tool bar and shortcuts.
  auto [it, fresh] = actions_.try_emplace(id, nullptr);
  if (!fresh) return it->second;
  auto* action = new QAction(this);
  SetCommandOf(*action, id);
  // Held by the window too, so its shortcut works whichever menu the bar shows.
  action->setShortcutContext(Qt::WindowShortcut);
  addAction(action);
  connect(action, &QAction::triggered, this, [this, id] {
    // The state shown may be older than the handlers' answer now.
    if (UpdateCommand(id).enabled_) RunCommand(id);
    // However many commands run, states are refreshed once at the next event-loop pass.
    ScheduleActionUpdate();
  });
  // The prompt shows while the pointer rests on the item or the button.
  connect(action, &QAction::hovered, this, [this, id] { ShowPrompt(id); });
  if (prompts_) action->setStatusTip(prompts_(id));
  it->second = action;
  return action;
}

std::vector<int> MdiMainFrame::ActionCommands() const {
  std::vector<int> ids;
  ids.reserve(actions_.size());
  for (const auto& [id, action] : actions_) ids.push_back(id);
  return ids;
}

void MdiMainFrame::UpdateActions() {
  updatePending_ = false;
  // Each action's enabled state, check and text come from the route as it stands now.
  for (const auto& [id, action] : actions_) ApplyState(*action, UpdateCommand(id));
}

void MdiMainFrame::ScheduleActionUpdate() {
  // A second request before the timer fires adds nothing.
  if (updatePending_) return;
  updatePending_ = true;
  QTimer::singleShot(0, this, [this] {
    // ShowMenuOf may have run UpdateActions meanwhile and cleared the flag, and then the timer
    // does nothing.
    if (updatePending_) UpdateActions();
  });
}

void MdiMainFrame::SetPromptProvider(std::function<QString(int id)> prompts) {
  prompts_ = std::move(prompts);
  for (const auto& [id, action] : actions_) action->setStatusTip(prompts_ ? prompts_(id) : QString());
}

void MdiMainFrame::SetAccelerators(const AccelTable& table) {
  std::map<int, QList<QKeySequence>> keys;
  // Several rows for one number become that action's list of shortcuts; two rows for kAppExit give
  // the action both sequences.
  for (const Accel& accel : table) keys[accel.id_].push_back(accel.keys_);
  for (const auto& [id, sequences] : keys) Action(id)->setShortcuts(sequences);
}

void MdiMainFrame::SetToolBar(const ToolTable& table) {
  tools_ = table;
  if (toolBar_ == nullptr) {
    toolBar_ = addToolBar(QString());
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
  }
  toolBar_->clear();
  for (const ToolEntry& entry : tools_) {
    // Number 0 marks a separator.
    if (entry.id_ == 0) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* action = Action(entry.id_);
    // icon_ is a function, so the picture is made when the bar is filled.
    if (entry.icon_) action->setIcon(entry.icon_());
    // The picture is the button's: in a menu it would take the check mark's place.
    action->setIconVisibleInMenu(false);
    toolBar_->addAction(action);
  }
  // Texts first, then states, so new buttons show their tips and enabled state at once.
  RetranslateToolBar();
  UpdateToolBar();
}

void MdiMainFrame::RetranslateToolBar() {
  for (const ToolEntry& entry : tools_) {
    if (entry.id_ == 0) continue;
    QAction* action = Action(entry.id_);
    const QString tip = TextFor(texts_, entry.key_, entry.tip_);
    action->setToolTip(tip);
    // A command no menu shows is named by its tip.
    if (!HasItemText(*action)) action->setText(tip);
  }
}

void MdiMainFrame::UpdateToolBar() {
  if (toolBar_ == nullptr) return;
  for (QAction* action : toolBar_->actions()) {
    const int id = CommandOf(*action);
    // Actions without a command number are skipped.
    if (id != 0) ApplyState(*action, UpdateCommand(id));
  }
}

void MdiMainFrame::SetLockKeySource(std::function<std::optional<LockKeys>()> source) {
  lockKeys_ = std::move(source);
  RefreshLockPanes();
}

void MdiMainFrame::SetLockPaneTexts(const QString& caps, const QString& num, const QString& scroll) {
  lockTexts_[0] = caps;
  lockTexts_[1] = num;
  lockTexts_[2] = scroll;
  RefreshLockPanes();
}

void MdiMainFrame::RefreshLockPanes() {
  const std::optional<LockKeys> keys = lockKeys_ ? lockKeys_() : std::nullopt;
  // With no source, or no answer from it, all three panes are left empty.
  const bool on[3] = {keys && keys->caps_, keys && keys->num_, keys && keys->scroll_};
  // Panes 1, 2 and 3 hold Caps, Num and Scroll Lock in that order; a lock that is off shows an
  // empty pane.
  for (int i = 0; i < 3; ++i) status_->SetPaneText(i + 1, on[i] ? lockTexts_[i] : QString());
}

void MdiMainFrame::SetIdleMessage(const QString& text) {
  idle_ = text;
  SetMessage(idle_);
}

void MdiMainFrame::SetMessage(const QString& text) {
  // Every message passes through the translator when one is set.
  status_->SetPaneText(0, translate_ ? translate_(text) : text);
}

void MdiMainFrame::ShowPrompt(int id) {
  // Number 0 or an empty prompt falls back to the idle message.
  const QString prompt = (id != 0 && prompts_) ? prompts_(id) : QString();
  SetMessage(prompt.isEmpty() ? idle_ : prompt);
  // Stored after translation, so EndPrompt can tell whether the prompt is still showing.
  promptShown_ = status_->PaneText(0);
}

void MdiMainFrame::EndPrompt() {
  // A message that a command put there meanwhile stays.
  if (status_->PaneText(0) == promptShown_) SetMessage(idle_);
}

MdiChildFrame* MdiMainFrame::OpenView(const DocTemplate& tmpl, FrameDocument& doc, const boost::any& context) {
  QWidget* view = tmpl.CreateView(doc, context);
  MdiChildFrame* child =
      childFactory_ ? childFactory_(tmpl, doc, view) : new MdiChildFrame(tmpl, doc, view);
  // childGuard_ is read at close time, so a guard set later still applies; without one the close
  // goes ahead.
  child->SetCloseGuard([this](MdiChildFrame& frame) { return !childGuard_ || childGuard_(frame); });
  child->SetContext(context);
  std::optional<QRect> active;
  // The active child's geometry is passed only when it is not maximised, so the new frame can be
  // placed relative to it.
  if (QMdiSubWindow* current = mdi_->activeSubWindow(); current != nullptr && !current->isMaximized())
    active = current->geometry();
  mdi_->addSubWindow(child);
  // Qt would open it at the frame's minimum size, far too small to use.
  const int titleBar = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
  child->setGeometry(NewChildGeometry(mdi_->viewport()->rect(), active, child->sizeHint(), titleBar));
  child->show();
  // Activation fires subWindowActivated, which queues the menu switch.
  mdi_->setActiveSubWindow(child);
  return child;
}

MdiChildFrame* MdiMainFrame::ActiveChild() const {
  return qobject_cast<MdiChildFrame*>(mdi_->currentSubWindow());
}

std::vector<MdiChildFrame*> MdiMainFrame::Children() const {
  std::vector<MdiChildFrame*> children;
  // Creation order keeps window-list numbers fixed as activation changes.
  for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder)) {
    if (auto* child = qobject_cast<MdiChildFrame*>(window)) children.push_back(child);
  }
  return children;
}

std::vector<MdiChildFrame*> MdiMainFrame::ChildrenOf(const FrameDocument& doc) const {
  std::vector<MdiChildFrame*> children;
  for (MdiChildFrame* child : Children()) {
    if (&child->Document() == &doc) children.push_back(child);
  }
  return children;
}

void MdiMainFrame::CloseViewsOf(const FrameDocument& doc) {
  // ChildrenOf returns its own vector, so deleting frames during the loop does not disturb the
  // iteration.
  for (MdiChildFrame* child : ChildrenOf(doc)) {
    child->CloseNow();
    // Deleted at once rather than through the deferred delete that WA_DeleteOnClose schedules, so
    // the frames are gone when this returns.
    delete child;
  }
}

void MdiMainFrame::RefreshCaptions(const FrameDocument& doc) {
  for (MdiChildFrame* child : ChildrenOf(doc)) child->setWindowTitle(doc.Title());
}

CommandRouter::Chain MdiMainFrame::Route() const {
  CommandRouter::Chain chain;
  // Without an active child, only this frame's map and app_ remain on the route.
  if (MdiChildFrame* child = ActiveChild()) {
    // Null when the view is not a command target; the router skips it.
    chain.push_back(child->ViewTarget());
    chain.push_back(&child->Document().Commands());
    chain.push_back(&child->Commands());
  }
  // Route is const, but the chain holds non-const targets.
  chain.push_back(const_cast<CommandMap*>(&commands_));
  chain.push_back(app_);
  return chain;
}

bool MdiMainFrame::RunCommand(int id) {
  bool taken = false;
  // An exception in a handler counts as not taken.
  CallGuarded([&] { taken = router_.Run(id); });
  return taken;
}

CommandState MdiMainFrame::UpdateCommand(int id) const {
  CommandState state;
  // An update handler that throws shows the command disabled.
  if (!CallGuarded([&] { state = router_.Update(id); })) state.enabled_ = false;
  return state;
}

void MdiMainFrame::PostCommand(int id) const {
  // The command runs at a later event-loop pass on the GUI thread; if the receiver is gone, the
  // post is dropped.
  poster_.Post([this, id] { const_cast<MdiMainFrame*>(this)->RunCommand(id); });
}

GuiPoster MdiMainFrame::Poster() const { return poster_; }

// The menu builder reaches actions, commands, states, prompts, the recent-file list and the window
// list through these callbacks.
MenuHooks MdiMainFrame::Hooks() {
  MenuHooks hooks;
  hooks.action_ = [this](int id) { return Action(id); };
  hooks.run_ = [this](int id) { RunCommand(id); };
  hooks.update_ = [this](int id) { return UpdateCommand(id); };
  hooks.hovered_ = [this](int id) { ShowPrompt(id); };
  hooks.recentFiles_ = [this] {
    // Without a recent-file list, the recent section gets no paths.
    return recent_ != nullptr ? recent_->Paths() : std::vector<QString>();
  };
  hooks.windows_ = [this] { return WindowTitles(); };
  return hooks;
}

void MdiMainFrame::ShowMenuOf(QMdiSubWindow* window) {
  auto* child = qobject_cast<MdiChildFrame*>(window);
  const MenuTable* table =
      (child != nullptr && child->Template().Menu() != nullptr) ? child->Template().Menu()
                                                               : &mainMenu_;
  // The bar is refilled only when the table changes, since switching between children of one
  // template keeps the same menu.
  if (table != shown_) {
    shown_ = table;
    FillMenuBar(*menuBar(), *shown_, texts_, Hooks());
  }
  // Another child routes the commands another way.
  UpdateActions();
}

std::vector<QString> MdiMainFrame::WindowTitles() const {
  std::vector<QString> titles;
  int n = 0;
  for (MdiChildFrame* child : Children()) {
    ++n;
    // The first nine titles get a mnemonic digit, "&1 " to "&9 "; the tenth gets "10 " without
    // one.
    const QString number = n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n);
    QString title = child->windowTitle();
    // Ampersands are doubled so the menu shows them instead of making mnemonics: "A&B" becomes
    // "A&&B".
    titles.push_back(number + title.replace(QLatin1Char('&'), QStringLiteral("&&")));
  }
  return titles;
}

void MdiMainFrame::ArrangeIcons() {
  std::vector<MdiChildFrame*> minimised;
  std::vector<QSize> sizes;
  for (MdiChildFrame* child : Children()) {
    // Only minimised children are moved, in creation order, to the places IconRowPlaces gives for
    // their sizes.
    if (!child->isMinimized()) continue;
    minimised.push_back(child);
    sizes.push_back(child->size());
  }
  const std::vector<QPoint> places = IconRowPlaces(mdi_->viewport()->rect(), sizes);
  for (std::size_t i = 0; i < minimised.size(); ++i) minimised[i]->move(places[i]);
}

void MdiMainFrame::OpenAnotherView() {
  // The new view shares the active child's template, document and context.
  if (MdiChildFrame* child = ActiveChild()) OpenView(child->Template(), child->Document(), child->Context());
}

void MdiMainFrame::Retranslate() {
  RetranslateMenuBar(*menuBar(), texts_);
  RetranslateToolBar();
}

void MdiMainFrame::RedrawMenu() {
  // Like Retranslate for the menu bar, plus a repaint; the tool bar is left alone.
  RetranslateMenuBar(*menuBar(), texts_);
  menuBar()->update();
}

void MdiMainFrame::closeEvent(QCloseEvent* event) {
  // mayClose_ learns whether the close came from the window system (spontaneous) or from the
  // program.
  if (mayClose_ && !mayClose_(event->spontaneous())) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

bool MdiMainFrame::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Leave:
      // The pointer leaving a tool bar button ends its prompt.
      if (auto* widget = qobject_cast<QWidget*>(watched);
          widget != nullptr && toolBar_ != nullptr && widget->parentWidget() == toolBar_)
        EndPrompt();
      break;
    case QEvent::KeyRelease:
      // Only lock-key releases refresh the panes; presses pass by.
      switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
          RefreshLockPanes();
          break;
        default:
          break;
      }
      break;
    case QEvent::ApplicationActivate:
      // The keys may have changed in another program.
      RefreshLockPanes();
      break;
    default:
      break;
  }
  // Nothing is filtered out here; every event goes on to the base class.
  return QMainWindow::eventFilter(watched, event);
}

bool MdiMainFrame::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    // Prompts go to pane 0 through the translator, never over the panes.
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    // An empty tip ends the prompt, and EndPrompt keeps any message that a command set meanwhile.
    if (tip.isEmpty()) {
      EndPrompt();
    } else {
      SetMessage(tip);
      promptShown_ = status_->PaneText(0);
    }
    // Returning true keeps QMainWindow from writing the tip into the status bar itself.
    return true;
  }
  return QMainWindow::event(event);
}

void MdiMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Accepted only when a drop handler is set and the drag carries URLs.
  if (drop_ && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MdiMainFrame::dropEvent(QDropEvent* event) {
  if (!drop_) return;
  for (const QUrl& url : event->mimeData()->urls()) {
    // Non-local URLs are skipped, and each local file goes to the handler in the order dropped.
    if (url.isLocalFile()) drop_(url.toLocalFile());
  }
  event->acceptProposedAction();
}

}  // namespace Velmara
