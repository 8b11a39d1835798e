#pragma once
// Menus, accelerators and tool bars as tables: what a frame builds its bars from.

#include <QIcon>
#include <QKeySequence>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace Velmara {

struct MenuEntry {
  enum class Kind { Popup, End, Item, Separator, RecentFiles, WindowList };
  Kind kind_ = Kind::Item;
  int id_ = 0;         // command number of an item
  QString text_;       // the table's own text; the part after a tab shows the accelerator
  std::string key_;    // text key asked of the text provider; empty: text_ stays
};

// Popups nest between Popup and End.
using MenuTable = std::vector<MenuEntry>;

namespace Menu {
inline MenuEntry Popup(QString text, std::string key = {}) {
  return {MenuEntry::Kind::Popup, 0, std::move(text), std::move(key)};
}
inline MenuEntry End() { return {MenuEntry::Kind::End, 0, {}, {}}; }
inline MenuEntry Item(int id, QString text, std::string key = {}) {
  return {MenuEntry::Kind::Item, id, std::move(text), std::move(key)};
}
inline MenuEntry Separator() { return {MenuEntry::Kind::Separator, 0, {}, {}}; }
// Where the recent-file list, or the list of open windows, is shown.
inline MenuEntry RecentFiles() { return {MenuEntry::Kind::RecentFiles, 0, {}, {}}; }
inline MenuEntry WindowList() { return {MenuEntry::Kind::WindowList, 0, {}, {}}; }
}  // namespace Menu

// Empty when the popups are balanced and every item has a command number; else the fault.
std::string CheckMenuTable(const MenuTable& table);
// The number of top-level popups.
int TopPopupCount(const MenuTable& table);

struct Accel {
  QKeySequence keys_;
  int id_;
};
using AccelTable = std::vector<Accel>;

// Makes a button's picture; asked once, when the bar is built.
using IconFactory = std::function<QIcon()>;

struct ToolEntry {
  int id_ = 0;         // command number; 0: a separator
  IconFactory icon_;   // null: the button shows its text
  QString tip_;        // the table's own tool tip
  std::string key_;    // text key of the tool tip; empty: tip_ stays
};
using ToolTable = std::vector<ToolEntry>;

// The text of entry `index` (from 0) of a recent-file list: "&1 path" for the first nine.
QString RecentItemText(int index, const QString& path);

}  // namespace Velmara
