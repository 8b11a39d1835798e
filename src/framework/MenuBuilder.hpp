#pragma once
// Builds a menu bar from a table and keeps it current: before a popup opens, each item asks
// its command's update handler (enabled, checked, text) and the recent-file and window lists
// are filled in.

#include <QString>

#include <functional>
#include <vector>

#include "framework/CommandTarget.hpp"
#include "framework/MenuTable.hpp"
#include "framework/TextProvider.hpp"

class QAction;
class QMenu;
class QMenuBar;

namespace Velmara {

struct MenuHooks {
  // The one action of a command, shared by every menu, the tool bar and its accelerator;
  // null: each item gets an action of its own that runs `run_`.
  std::function<QAction*(int id)> action_;
  std::function<void(int id)> run_;
  std::function<CommandState(int id)> update_;
  std::function<void(int id)> hovered_;         // the pointer rests on an item (0: none)
  std::function<std::vector<QString>()> recentFiles_;
  std::function<std::vector<QString>()> windows_;
};

// Replaces the bar's content by the table's; asserts on a malformed table.
void FillMenuBar(QMenuBar& bar, const MenuTable& table, const TextProvider& texts,
                 const MenuHooks& hooks);
// Rewrites every popup and item text of the bar from its key.
void RetranslateMenuBar(QMenuBar& bar, const TextProvider& texts);
// Asks the update handlers of the popup's items, as before it opens.
void UpdateMenu(QMenu& menu, const MenuHooks& hooks);
// Shows what an update handler said: enabled, check mark, text (cut at its tab).
void ApplyState(QAction& action, const CommandState& state);
// An item's text as an action shows it: the part before the tab; the accelerator after it
// is the action's shortcut, shown by the menu itself.
QString ItemText(const QString& text);
// Whether a menu table gave the action its text.
bool HasItemText(const QAction& action);

// The command number an action stands for; 0 for popups and separators.
int CommandOf(const QAction& action);
// Makes the action stand for the command (a tool bar button, say).
void SetCommandOf(QAction& action, int id);
// The item of a command in the bar's popups, or null.
QAction* FindCommand(QMenuBar& bar, int id);

}  // namespace Velmara
