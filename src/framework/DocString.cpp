/*
 * Splits a template string into its fields and builds file-dialog filters from the filter name and
 * extension, joining several templates' filters with ";;".
 */
#include "framework/DocString.hpp"

#include <QStringList>

namespace Velmara {

DocString DocString::Parse(const QString& text) {
  DocString result;
  const QStringList parts = text.split(QLatin1Char('\n'));
  // Example: "A\nB" fills the first two fields and leaves the other five empty.
  for (int i = 0; i < kFields && i < parts.size(); ++i) result.fields_[i] = parts[i];
  return result;
}

QString DocString::FileFilter() const {
  const QString& ext = fields_[FilterExt];
  if (ext.isEmpty()) return {};
  const QString& name = fields_[FilterName];
  // A name that already carries a pattern in parentheses is used as it stands.
  if (name.contains(QLatin1Char('('))) return name;
  const QString pattern = QLatin1Char('*') + ext;
  // Example: name "Data" and extension ".abc" give "Data (*.abc)"; an empty name gives "*.abc".
  return name.isEmpty() ? pattern : name + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

QString JoinFileFilters(const std::vector<DocString>& strings) {
  QStringList filters;
  for (const DocString& s : strings) {
    const QString filter = s.FileFilter();
    if (!filter.isEmpty() && !filters.contains(filter)) filters.push_back(filter);
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace Velmara
