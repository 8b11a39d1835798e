#include "framework/CommandLine.hpp"

#include <QFileInfo>

namespace Velmara {

namespace {

// An option starts with a dash or a slash. On Linux an absolute path starts with a slash
// too: a word with a second slash, or one naming an existing file, is a path.
bool IsOption(const QString& word) {
  if (word.size() < 2) return false;
  if (word.front() == QLatin1Char('-')) return true;
  if (word.front() != QLatin1Char('/')) return false;
  return word.indexOf(QLatin1Char('/'), 1) < 0 && !QFileInfo::exists(word);
}

}  // namespace

CommandLine CommandLine::Parse(const QStringList& arguments) {
  CommandLine line;
  QString last;  // the option a plain parameter would give its value to
  for (const QString& argument : arguments) {
    if (IsOption(argument)) {
      last = argument.mid(1);
      line.options_[last] = QStringLiteral("TRUE");
      continue;
    }
    if (!last.isEmpty()) {
      line.options_[last] = argument;
      last.clear();
    }
    if (line.file_.isEmpty()) line.file_ = argument;
  }
  return line;
}

QString CommandLine::Value(const QString& option) const {
  auto it = options_.find(option);
  return it == options_.end() ? QString() : it->second;
}

}  // namespace Velmara
