#include "framework/CommandLine.hpp"

namespace Velmara {

CommandLine CommandLine::Parse(const QStringList& arguments) {
  CommandLine line;
  QString last;  // the option a plain parameter would give its value to
  for (const QString& argument : arguments) {
    const bool option = argument.size() > 1 &&
                        (argument.front() == QLatin1Char('/') || argument.front() == QLatin1Char('-'));
    if (option) {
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
