/*
 * Shows a Qt file dialog for an open or save request, unless a responder is installed; in that
 * case the responder's answer is returned and no dialog appears. SetFileResponder swaps the
 * responder and returns the previous one, which ScopedFileResponder restores.
 */
#include "framework/FileDialogs.hpp"

#include <QFileDialog>

namespace Velmara {

namespace {
FileResponder responder;  // GUI thread only, as are dialogs
}

QString ChooseFile(QWidget* parent, const FileRequest& request) {
  if (responder) {
    // A copy, so a responder that replaces itself through SetFileResponder while it runs keeps the
    // running function alive.
    FileResponder current = responder;
    return current(request);
  }
  QFileDialog dialog(parent, request.title_);
  const bool save = request.mode_ == FileRequest::Mode::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Opening needs an existing file; saving accepts any name.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::ReadOnly, false);
  if (!request.filters_.isEmpty()) dialog.setNameFilter(request.filters_);
  if (!request.suffix_.isEmpty()) dialog.setDefaultSuffix(request.suffix_);
  if (!request.proposed_.isEmpty()) dialog.selectFile(request.proposed_);
  // A cancel, or an accepted dialog with no selection, yields an empty string.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

FileResponder SetFileResponder(FileResponder next) {
  FileResponder previous = std::move(responder);
  responder = std::move(next);
  return previous;
}

}  // namespace Velmara
