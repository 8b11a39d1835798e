#include "framework/MdiMainFrame.hpp"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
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
  commands_.On(StdCmd::kWindowCascade, [this] { mdi_->cascadeSubWindows(); });
  commands_.On(StdCmd::kWindowTile, [this] { mdi_->tileSubWindows(); });
  commands_.On(StdCmd::kWindowNew, [this] { OpenAnotherView(); });
  commands_.OnRange(StdCmd::kFirstWindow, StdCmd::kLastWindow, [this](int id) {
    const auto children = Children();
    const auto index = static_cast<std::size_t>(id - StdCmd::kFirstWindow);
    if (index < children.size()) mdi_->setActiveSubWindow(children[index]);
  });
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
  if (shown_ == &mainMenu_) FillMenuBar(*menuBar(), mainMenu_, texts_, Hooks());
}

void MdiMainFrame::SetAccelerators(const AccelTable& table) {
  for (const Accel& accel : table) {
    auto* action = new QAction(this);
    action->setShortcut(accel.keys_);
    action->setShortcutContext(Qt::WindowShortcut);
    const int id = accel.id_;
    connect(action, &QAction::triggered, this, [this, id] {
      if (UpdateCommand(id).enabled_) RunCommand(id);
    });
    addAction(action);
  }
}

void MdiMainFrame::SetToolBar(const ToolTable& table) {
  tools_ = table;
  if (toolBar_ == nullptr) {
    toolBar_ = addToolBar(QString());
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    // Buttons follow their commands' states as menus do before they open; a bar has no
    // "before", so it asks a few times a second while it shows.
    toolStates_ = new QTimer(this);
    toolStates_->setInterval(250);
    connect(toolStates_, &QTimer::timeout, this, [this] {
      if (toolBar_->isVisible()) UpdateToolBar();
    });
    toolStates_->start();
  }
  toolBar_->clear();
  for (const ToolEntry& entry : tools_) {
    if (entry.id_ == 0) {
      toolBar_->addSeparator();
      continue;
    }
    QAction* action = toolBar_->addAction(entry.icon_ ? entry.icon_() : QIcon(), entry.tip_);
    SetCommandOf(*action, entry.id_);
    const int id = entry.id_;
    connect(action, &QAction::triggered, this, [this, id] {
      if (UpdateCommand(id).enabled_) RunCommand(id);
      UpdateToolBar();
    });
    // The button's prompt shows while the pointer rests on it.
    connect(action, &QAction::hovered, this, [this, id] { ShowPrompt(id); });
    if (QWidget* button = toolBar_->widgetForAction(action)) button->installEventFilter(this);
  }
  RetranslateToolBar();
  UpdateToolBar();
}

void MdiMainFrame::RetranslateToolBar() {
  if (toolBar_ == nullptr) return;
  const auto actions = toolBar_->actions();
  for (std::size_t i = 0; i < tools_.size() && i < static_cast<std::size_t>(actions.size()); ++i) {
    const ToolEntry& entry = tools_[i];
    if (entry.id_ == 0) continue;
    const QString tip = TextFor(texts_, entry.key_, entry.tip_);
    actions[static_cast<qsizetype>(i)]->setText(tip);
    actions[static_cast<qsizetype>(i)]->setToolTip(tip);
  }
}

void MdiMainFrame::UpdateToolBar() {
  if (toolBar_ == nullptr) return;
  for (QAction* action : toolBar_->actions()) {
    const int id = CommandOf(*action);
    if (id == 0) continue;
    const CommandState state = UpdateCommand(id);
    action->setEnabled(state.enabled_);
    action->setCheckable(state.checkable_);
    action->setChecked(state.checkable_ && state.checked_);
  }
}

void MdiMainFrame::SetIdleMessage(const QString& text) {
  idle_ = text;
  SetMessage(idle_);
}

void MdiMainFrame::SetMessage(const QString& text) {
  status_->SetPaneText(0, translate_ ? translate_(text) : text);
}

void MdiMainFrame::ShowPrompt(int id) {
  const QString prompt = (id != 0 && prompts_) ? prompts_(id) : QString();
  SetMessage(prompt.isEmpty() ? idle_ : prompt);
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
  child->SetCloseGuard([this](MdiChildFrame& frame) { return !childGuard_ || childGuard_(frame); });
  child->SetContext(context);
  std::optional<QRect> active;
  if (QMdiSubWindow* current = mdi_->activeSubWindow(); current != nullptr && !current->isMaximized())
    active = current->geometry();
  mdi_->addSubWindow(child);
  // Qt would open it at the frame's minimum size, far too small to use.
  const int titleBar = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
  child->setGeometry(NewChildGeometry(mdi_->viewport()->rect(), active, child->sizeHint(), titleBar));
  child->show();
  mdi_->setActiveSubWindow(child);
  return child;
}

MdiChildFrame* MdiMainFrame::ActiveChild() const {
  return qobject_cast<MdiChildFrame*>(mdi_->currentSubWindow());
}

std::vector<MdiChildFrame*> MdiMainFrame::Children() const {
  std::vector<MdiChildFrame*> children;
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
  for (MdiChildFrame* child : ChildrenOf(doc)) {
    child->CloseNow();
    delete child;
  }
}

void MdiMainFrame::RefreshCaptions(const FrameDocument& doc) {
  for (MdiChildFrame* child : ChildrenOf(doc)) child->setWindowTitle(doc.Title());
}

CommandRouter::Chain MdiMainFrame::Route() const {
  CommandRouter::Chain chain;
  if (MdiChildFrame* child = ActiveChild()) {
    chain.push_back(child->ViewTarget());
    chain.push_back(&child->Document().Commands());
    chain.push_back(&child->Commands());
  }
  chain.push_back(const_cast<CommandMap*>(&commands_));
  chain.push_back(app_);
  return chain;
}

bool MdiMainFrame::RunCommand(int id) {
  bool taken = false;
  CallGuarded([&] { taken = router_.Run(id); });
  return taken;
}

CommandState MdiMainFrame::UpdateCommand(int id) const {
  CommandState state;
  if (!CallGuarded([&] { state = router_.Update(id); })) state.enabled_ = false;
  return state;
}

void MdiMainFrame::PostCommand(int id) const {
  poster_.Post([this, id] { const_cast<MdiMainFrame*>(this)->RunCommand(id); });
}

GuiPoster MdiMainFrame::Poster() const { return poster_; }

MenuHooks MdiMainFrame::Hooks() {
  MenuHooks hooks;
  hooks.run_ = [this](int id) { RunCommand(id); };
  hooks.update_ = [this](int id) { return UpdateCommand(id); };
  hooks.hovered_ = [this](int id) { ShowPrompt(id); };
  hooks.recentFiles_ = [this] {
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
  if (table == shown_) return;
  shown_ = table;
  FillMenuBar(*menuBar(), *shown_, texts_, Hooks());
}

std::vector<QString> MdiMainFrame::WindowTitles() const {
  std::vector<QString> titles;
  int n = 0;
  for (MdiChildFrame* child : Children()) {
    ++n;
    const QString number = n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n);
    QString title = child->windowTitle();
    titles.push_back(number + title.replace(QLatin1Char('&'), QStringLiteral("&&")));
  }
  return titles;
}

void MdiMainFrame::OpenAnotherView() {
  if (MdiChildFrame* child = ActiveChild()) OpenView(child->Template(), child->Document(), child->Context());
}

void MdiMainFrame::Retranslate() {
  RetranslateMenuBar(*menuBar(), texts_);
  RetranslateToolBar();
}

void MdiMainFrame::RedrawMenu() {
  RetranslateMenuBar(*menuBar(), texts_);
  menuBar()->update();
}

void MdiMainFrame::closeEvent(QCloseEvent* event) {
  if (mayClose_ && !mayClose_(event->spontaneous())) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

bool MdiMainFrame::eventFilter(QObject* watched, QEvent* event) {
  // Only tool bar buttons are watched: the pointer leaving one ends its prompt.
  if (event->type() == QEvent::Leave) EndPrompt();
  return QMainWindow::eventFilter(watched, event);
}

void MdiMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (drop_ && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MdiMainFrame::dropEvent(QDropEvent* event) {
  if (!drop_) return;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) drop_(url.toLocalFile());
  }
  event->acceptProposedAction();
}

}  // namespace Velmara
