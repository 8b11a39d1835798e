#pragma once
// A document template's string: seven fields separated by line breaks (window title,
// document name, new-file name, filter name, filter extension, type id, type name).

#include <QString>

#include <array>
#include <vector>

namespace Velmara {

class DocString {
 public:
  enum Field { WindowTitle, DocName, FileNewName, FilterName, FilterExt, TypeId, TypeName };
  static constexpr int kFields = 7;

  DocString() = default;
  // Missing fields are empty; text after the seventh line break is ignored.
  static DocString Parse(const QString& text);

  const QString& Get(Field field) const { return fields_[field]; }
  // The file dialog's filter: the filter name, with the extension's pattern added when the
  // name carries none; empty without an extension.
  QString FileFilter() const;

 private:
  std::array<QString, kFields> fields_;
};

// The filters of several templates for one file dialog, without repeats, in order.
QString JoinFileFilters(const std::vector<DocString>& strings);

}  // namespace Velmara
