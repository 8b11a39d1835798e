/*
 * Works on menu tables: checks that their nesting is valid, counts their top-level popups and
 * formats the text of recent-file entries.
 */
#include "framework/MenuTable.hpp"

namespace Velmara {

// Tracks nesting depth. For example, Popup, Item, End gives depths 1, 1, 0 and an empty result,
// while an End at depth 0 is reported with its index.
std::string CheckMenuTable(const MenuTable& table) {
  int depth = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const MenuEntry& e = table[i];
    const std::string where = " at entry " + std::to_string(i);
    switch (e.kind_) {
      case MenuEntry::Kind::Popup:
        ++depth;
        break;
      case MenuEntry::Kind::End:
        if (depth == 0) return "End without a popup" + where;
        --depth;
        break;
      case MenuEntry::Kind::Item:
        if (depth == 0) return "item outside a popup" + where;
        if (e.id_ == 0) return "item without a command number" + where;
        break;
      default:
        if (depth == 0) return "entry outside a popup" + where;
        break;
    }
  }
  // A table that ends inside a popup has no single entry to name.
  return depth == 0 ? std::string() : "popup without End";
}

int TopPopupCount(const MenuTable& table) {
  int depth = 0;
  int count = 0;
  for (const MenuEntry& e : table) {
    // The post-increment counts a Popup only when the depth before it was 0.
    if (e.kind_ == MenuEntry::Kind::Popup && depth++ == 0) ++count;
    if (e.kind_ == MenuEntry::Kind::End) --depth;
  }
  return count;
}

QString RecentItemText(int index, const QString& path) {
  QString shown = path;
  // Doubling each "&" keeps a path's ampersands from being read as mnemonics.
  shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
  // Indexes 0 to 8 give "&1" to "&9"; index 9 gives "10 path" with no mnemonic.
  const QString number = index < 9 ? QStringLiteral("&%1").arg(index + 1)
                                   : QString::number(index + 1);
  return number + QLatin1Char(' ') + shown;
}

}  // namespace Velmara
