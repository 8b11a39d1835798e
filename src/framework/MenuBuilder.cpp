/*
 * Builds a Qt menu bar from a menu table and keeps it current. Each action carries its command
 * number, the table's text and its text key as dynamic properties, so retranslating and searching
 * work from the bar alone, without the table. Each popup's aboutToShow runs UpdateMenu, which
 * deletes the list entries from the last opening, refills the recent-file and window lists in
 * front of hidden markers, then applies each item's update handler. Hovering reports the item's
 * command through the hooks, and closing a popup reports 0.
 */
#include "framework/MenuBuilder.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <string>

#include "base/Assert.hpp"
#include "framework/StdCommands.hpp"

namespace Velmara {

namespace {

// Properties an action keeps of its table entry.
constexpr const char* kIdProp = "nvId";
constexpr const char* kKeyProp = "nvKey";
constexpr const char* kOwnTextProp = "nvOwnText";
constexpr const char* kListProp = "nvList";      // placeholder of a list (its kind)
constexpr const char* kDynamicProp = "nvDynamic";  // an entry of a list, rebuilt each time

// The key and own text are kept so that TextOf can rebuild the item's text when the language
// changes.
void Remember(QAction& action, int id, const QString& own, const std::string& key) {
  action.setProperty(kIdProp, id);
  action.setProperty(kOwnTextProp, own);
  action.setProperty(kKeyProp, QString::fromStdString(key));
}

// The part after a tab is dropped because the menu shows the action's shortcut itself.
QString TextOf(const QAction& action, const TextProvider& texts) {
  return ItemText(TextFor(texts, action.property(kKeyProp).toString().toStdString(),
                          action.property(kOwnTextProp).toString()));
}

// List entries take consecutive numbers from the kind's first number and stop at its last, so
// extra paths or windows are not shown. Each entry is marked dynamic so the next UpdateMenu
// deletes it. Inserting each entry before the marker keeps them in source order.
void FillList(QMenu& menu, QAction& placeholder, const MenuHooks& hooks) {
  const auto kind = static_cast<MenuEntry::Kind>(placeholder.property(kListProp).toInt());
  const bool recent = kind == MenuEntry::Kind::RecentFiles;
  const auto& source = recent ? hooks.recentFiles_ : hooks.windows_;
  const std::vector<QString> entries = source ? source() : std::vector<QString>();
  const int first = recent ? StdCmd::kFirstRecentFile : StdCmd::kFirstWindow;
  const int last = recent ? StdCmd::kLastRecentFile : StdCmd::kLastWindow;
  for (std::size_t i = 0; i < entries.size() && first + static_cast<int>(i) <= last; ++i) {
    const int id = first + static_cast<int>(i);
    const QString text = recent ? RecentItemText(static_cast<int>(i), entries[i]) : entries[i];
    auto* action = new QAction(text, &menu);
    action->setProperty(kIdProp, id);
    action->setProperty(kDynamicProp, true);
    // run_ is captured by value, so the entry does not depend on the hooks object's lifetime.
    QObject::connect(action, &QAction::triggered, &menu, [run = hooks.run_, id] {
      if (run) run(id);
    });
    menu.insertAction(&placeholder, action);
  }
}

}  // namespace

// An action without the property, such as a separator, reads as 0.
int CommandOf(const QAction& action) { return action.property(kIdProp).toInt(); }

void SetCommandOf(QAction& action, int id) { action.setProperty(kIdProp, id); }

// A text without a tab comes back whole. For example, "&Open\tCtrl+O" gives "&Open".
QString ItemText(const QString& text) { return text.section(QLatin1Char('\t'), 0, 0); }

// Only actions that went through Remember have the own-text property, so list entries and
// separators report false.
bool HasItemText(const QAction& action) { return action.property(kOwnTextProp).isValid(); }

// The check mark is cleared whenever the command is not checkable. The text changes only when the
// handler supplies one.
void ApplyState(QAction& action, const CommandState& state) {
  action.setEnabled(state.enabled_);
  action.setCheckable(state.checkable_);
  action.setChecked(state.checkable_ && state.checked_);
  if (state.text_) action.setText(ItemText(*state.text_));
}

// The three passes must run in this order: drop the old list entries, add the new ones, then
// update every item including the new ones. Each pass walks the list that menu.actions() returned
// at its start.
void UpdateMenu(QMenu& menu, const MenuHooks& hooks) {
  for (QAction* action : menu.actions()) {
    if (action->property(kDynamicProp).toBool()) {
      menu.removeAction(action);
      delete action;
    }
  }
  for (QAction* action : menu.actions()) {
    if (action->property(kListProp).isValid()) FillList(menu, *action, hooks);
  }
  for (QAction* action : menu.actions()) {
    const int id = CommandOf(*action);
    // Submenu titles are skipped, and so are items without a command number.
    if (id == 0 || action->menu() != nullptr || !hooks.update_) continue;
    ApplyState(*action, hooks.update_(id));
  }
}

void FillMenuBar(QMenuBar& bar, const MenuTable& table, const TextProvider& texts,
                 const MenuHooks& hooks) {
  // A malformed table would leave the stack of open popups unbalanced in the loop below.
  const std::string fault = CheckMenuTable(table);
  VL_ASSERT(fault.empty(), "Bad menu table: " + fault);
  bar.clear();
  // Later: the bar may be refilled from a handler of one of its own items.
  for (QMenu* old : bar.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
    old->deleteLater();
  }

  std::vector<QMenu*> open;  // the popups being filled, innermost last
  for (const MenuEntry& e : table) {
    switch (e.kind_) {
      case MenuEntry::Kind::Popup: {
        // Top-level popups are parented to the bar; nested ones are parented to the popup that
        // encloses them.
        QWidget* parent = open.empty() ? static_cast<QWidget*>(&bar) : open.back();
        auto* menu = new QMenu(TextFor(texts, e.key_, e.text_), parent);
        Remember(*menu->menuAction(), 0, e.text_, e.key_);
        if (open.empty()) bar.addMenu(menu);
        else open.back()->addMenu(menu);
        QObject::connect(menu, &QMenu::aboutToShow, menu,
                         [menu, hooks] { UpdateMenu(*menu, hooks); });
        // A submenu's title has command 0, so resting on it reports no command.
        QObject::connect(menu, &QMenu::hovered, menu, [hooks](QAction* action) {
          if (hooks.hovered_) hooks.hovered_(CommandOf(*action));
        });
        QObject::connect(menu, &QMenu::aboutToHide, menu, [hooks] {
          if (hooks.hovered_) hooks.hovered_(0);
        });
        open.push_back(menu);
        break;
      }
      case MenuEntry::Kind::End:
        // This relies on the checked table, which always has a popup open here.
        open.pop_back();
        break;
      case MenuEntry::Kind::Separator:
        open.back()->addSeparator();
        break;
      case MenuEntry::Kind::RecentFiles:
      case MenuEntry::Kind::WindowList: {
        // An invisible marker; the list's entries go in front of it.
        QAction* marker = open.back()->addSeparator();
        marker->setVisible(false);
        // The marker's kind is stored as an int, which FillList reads back.
        marker->setProperty(kListProp, static_cast<int>(e.kind_));
        break;
      }
      case MenuEntry::Kind::Item: {
        const int id = e.id_;
        // A shared action can sit in several menus; Remember overwrites its properties each time a
        // bar is filled, so the last table filled sets its text. The fallback action belongs to
        // its popup.
        QAction* action = hooks.action_ ? hooks.action_(id) : nullptr;
        if (action == nullptr) {
          action = new QAction(open.back());
          QObject::connect(action, &QAction::triggered, action, [run = hooks.run_, id] {
            if (run) run(id);
          });
        }
        Remember(*action, id, e.text_, e.key_);
        action->setText(TextOf(*action, texts));
        open.back()->addAction(action);
        break;
      }
    }
  }
}

// Popups are walked depth-first with a stack. List entries and separators are skipped because they
// have no table text to rebuild.
void RetranslateMenuBar(QMenuBar& bar, const TextProvider& texts) {
  std::vector<QMenu*> pending;
  for (QAction* top : bar.actions()) {
    if (top->menu() != nullptr) pending.push_back(top->menu());
    top->setText(TextOf(*top, texts));
  }
  while (!pending.empty()) {
    QMenu* menu = pending.back();
    pending.pop_back();
    for (QAction* action : menu->actions()) {
      if (action->property(kDynamicProp).toBool() || action->isSeparator()) continue;
      action->setText(TextOf(*action, texts));
      if (action->menu() != nullptr) pending.push_back(action->menu());
    }
  }
}

// Returns the first match in a depth-first walk that starts from the last top-level popup. With
// duplicate items, that is not necessarily the one first in the table. List entries that are
// currently shown can also match.
QAction* FindCommand(QMenuBar& bar, int id) {
  std::vector<QMenu*> pending;
  for (QAction* top : bar.actions()) {
    if (top->menu() != nullptr) pending.push_back(top->menu());
  }
  while (!pending.empty()) {
    QMenu* menu = pending.back();
    pending.pop_back();
    for (QAction* action : menu->actions()) {
      if (CommandOf(*action) == id && action->menu() == nullptr) return action;
      if (action->menu() != nullptr) pending.push_back(action->menu());
    }
  }
  return nullptr;
}

}  // namespace Velmara
