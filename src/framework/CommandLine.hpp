#pragma once
// The command line as the program reads it: options given with a leading slash or dash are
// "TRUE", or take the plain parameter that follows them; the first plain parameter is also
// the file to open (so "-nologo plant.vlxd" both names an option and opens the file). A word
// with a leading slash and a second one ("/srv/plant.vlxd"), or naming an existing file, is
// a path, not an option.

#include <QString>
#include <QStringList>

#include <map>

namespace Velmara {

class CommandLine {
 public:
  enum class Shell { FileNew, FileOpen };

  // `arguments` without the program's own name.
  static CommandLine Parse(const QStringList& arguments);

  // Option names as given, without the slash or dash; case counts.
  bool Has(const QString& option) const { return options_.count(option) != 0; }
  QString Value(const QString& option) const;
  QString File() const { return file_; }
  Shell ShellCommand() const { return file_.isEmpty() ? Shell::FileNew : Shell::FileOpen; }

 private:
  std::map<QString, QString> options_;
  QString file_;
};

}  // namespace Velmara
