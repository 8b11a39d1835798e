#pragma once
// Where the framework gets its visible texts at run time: the app plugs its dictionary in.

#include <QString>

#include <functional>
#include <string>

namespace Velmara {

// The text of a key in the current language; an empty answer keeps the table's own text.
using TextProvider = std::function<QString(const std::string& key)>;

inline QString TextFor(const TextProvider& texts, const std::string& key, const QString& own) {
  if (!texts || key.empty()) return own;
  QString text = texts(key);
  return text.isEmpty() ? own : text;
}

}  // namespace Velmara
