#pragma once
// The file open and save dialogs, with a title, filters and a proposed name. A test (or a
// run without a person) answers them through a responder instead.

#include <QString>

#include <functional>

class QWidget;

namespace Velmara {

struct FileRequest {
  enum class Mode { Open, Save };
  Mode mode_ = Mode::Open;
  QString title_;
  QString filters_;   // "Name (*.ext);;Other (*.x)"
  QString proposed_;  // a path or a name
  QString suffix_;    // added to a saved name typed without one
};

// The chosen path; empty when cancelled.
using FileResponder = std::function<QString(const FileRequest& request)>;

QString ChooseFile(QWidget* parent, const FileRequest& request);
FileResponder SetFileResponder(FileResponder responder);

class ScopedFileResponder {
 public:
  explicit ScopedFileResponder(FileResponder responder)
      : previous_(SetFileResponder(std::move(responder))) {}
  ~ScopedFileResponder() { SetFileResponder(std::move(previous_)); }
  ScopedFileResponder(const ScopedFileResponder&) = delete;
  ScopedFileResponder& operator=(const ScopedFileResponder&) = delete;

 private:
  FileResponder previous_;
};

}  // namespace Velmara
