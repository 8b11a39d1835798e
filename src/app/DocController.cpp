/*
 * Runs the single network document's life cycle through injected dialog and window hooks. Each
 * command checks the held document, asks the person through DocDialogs and calls the VlxDoc
 * operation. On success it updates the recent-file list and calls the DocWindows hooks. A host
 * comes from make_ and is moved into doc_ only after it was opened or made new. Close and SaveAs
 * build on Save and SaveTo, Drop is the last step of Close, and CloseNow and the destructor close
 * without asking. Every hook except make_ is checked before it is called.
 */
#include "app/DocController.hpp"

#include <QFileInfo>
#include <QRegularExpression>

#include <exception>

#include "app/AppText.hpp"
#include "app/DocHost.hpp"
#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "framework/WaitCursor.hpp"

namespace Velmara {

namespace {

// Strips menu text down to a dialog title: "&Open", a tab and "Ctrl+O" loses its ampersand and
// everything from the tab on, giving "Open".
QString DialogTitle(const char* token, const char* fallback) {
  return AppText(token, fallback).remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
}

}  // namespace

DocController::DocController(DocDialogs dialogs, DocWindows windows, RecentFileList& recent)
    : dialogs_(std::move(dialogs)), windows_(std::move(windows)), recent_(recent) {}

// The discard_ hook is not called here, and no question is asked; an exception from closing is
// logged because it must not leave the destructor.
DocController::~DocController() {
  // The windows may be gone by now: the document closes without its hooks.
  if (!doc_) return;
  try {
    doc_->Doc().CloseNow();
  } catch (const std::exception& e) {
    ErrorLog() << TimeStampText() << " Error while closing the document: " << e.what() << "\n";
  }
}

// Compares only the last suffix, case-sensitively: "net.vlxd" and "a.b.vlx" pass, while "net.VLXD"
// and "net" do not.
bool DocController::IsDocumentName(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix == QLatin1String("vlxd") || suffix == QLatin1String("vlx");
}

QString DocController::ProposedName(const QString& path, const QString& title, const QString& extension) {
  if (!path.isEmpty()) return path;
  QString name = title;
  const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[:/\\\\]")));
  if (cut >= 0) name.truncate(cut);
  return name + extension;
}

// Without a beep_ or errorBox_ hook the call does nothing, so a test can leave them out.
void DocController::Beep(BeepKind kind) const {
  if (dialogs_.beep_) dialogs_.beep_(kind);
}

void DocController::ErrorBox(const QString& text) const {
  if (dialogs_.errorBox_) dialogs_.errorBox_(text);
}

// True means the caller stops; with no document it returns false and says nothing.
bool DocController::RefusedWhileOpen() {
  if (!doc_) return false;
  // A second network would share the line with the first: the person closes it first.
  Beep(BeepKind::Error);
  ErrorBox(ReasonText(Reason::OtherOpen));
  return true;
}

bool DocController::AcceptName(const QString& path) {
  if (IsDocumentName(path)) return true;
  Beep(BeepKind::Error);
  ErrorBox(AppText("CTW_Not_a_network_file", "Not a network document (.vlxd or .vlx): ") + path);
  return false;
}

// Each successful Open and Save As ends here, so the list and its stored copy change together.
void DocController::Remember(const QString& path) {
  recent_.Add(path);
  if (windows_.recentChanged_) windows_.recentChanged_();
}

// The new host is kept only when OnNewDocument succeeds. On failure it is destroyed with the local
// pointer and doc_ stays null; adopt_ gets false because nothing was read from a file.
bool DocController::New() {
  if (RefusedWhileOpen()) return false;
  std::unique_ptr<DocHost> host = windows_.make_();
  const Result made = host->Doc().OnNewDocument();
  if (!made) {
    Beep(BeepKind::Error);
    ErrorBox(ReasonText(made));
    return false;
  }
  doc_ = std::move(host);
  if (windows_.adopt_) windows_.adopt_(*doc_, false);
  return true;
}

// The person sees no dialog while a network is open. An empty path (cancelled, or no chooseFile_
// hook) returns false with no message.
bool DocController::OpenChosen() {
  if (RefusedWhileOpen()) return false;
  FileRequest request;
  request.mode_ = FileRequest::Mode::Open;
  request.title_ = DialogTitle("CTW_ID_FILE_OPEN", "Open");
  request.filters_ = windows_.filters_ ? windows_.filters_() : QString();
  const QString path = dialogs_.chooseFile_ ? dialogs_.chooseFile_(request) : QString();
  return !path.isEmpty() && Open(path);
}

bool DocController::OpenRecent(std::size_t index) {
  if (index >= recent_.Paths().size()) return false;
  // A copy: opening reorders the list.
  const QString path = recent_.Paths()[index];
  return Open(path);
}

bool DocController::Open(const QString& path) {
  if (RefusedWhileOpen() || !AcceptName(path)) return false;
  // The absolute path is what gets opened, remembered and dropped, so each file has one spelling
  // in the list.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  std::unique_ptr<DocHost> host = windows_.make_();
  Result opened;
  {
    // The wait cursor lasts only for the read and is gone before the beep and the message box.
    WaitCursor wait;
    opened = host->Doc().OnOpenDocument(absolute.toStdWString());
  }
  Beep(opened ? BeepKind::Information : BeepKind::Error);
  if (!opened) {
    // The open document and the windows stay as they were; a file that no longer opens
    // leaves the recent-file list rather than fail there again.
    const QString what = QFileInfo::exists(absolute)
                             ? AppText("CTW_Open_unreadable", "The file is not a readable network document.")
                             : AppText("CTW_Open_missing", "The file does not exist.");
    QString dropped;
    // Drop reports whether the path was listed; only then is the list stored again and the note
    // added to the message.
    if (recent_.Drop(absolute)) {
      if (windows_.recentChanged_) windows_.recentChanged_();
      dropped = "\n" + AppText("CTW_Recent_dropped", "It has been removed from the recent file list.");
    }
    ErrorBox(AppText("CTW_Open_failed", "The document cannot be opened: ") + absolute + "\n" + what + "\n" +
             QString::fromStdWString(opened.Why()) + dropped);
    return false;
  }
  // The file is remembered and moved into doc_ only after a successful open; adopt_ gets true
  // because the document came from a file.
  Remember(absolute);
  doc_ = std::move(host);
  if (windows_.adopt_) windows_.adopt_(*doc_, true);
  return true;
}

bool DocController::Save() {
  if (!doc_) return false;
  const std::wstring path = doc_->Doc().PathName();
  // A never-saved document has an empty path, so Save turns into Save As.
  if (path.empty()) return SaveAs();
  return SaveTo(QString::fromStdWString(path));
}

// Needs an open document, which every caller checks first. The error box shows the path, the
// reason text and the document's own explanation.
bool DocController::SaveTo(const QString& path) {
  Result saved;
  {
    WaitCursor wait;
    saved = doc_->Doc().OnSaveDocument(path.toStdWString());
  }
  Beep(saved ? BeepKind::Information : BeepKind::Error);
  if (!saved) {
    ErrorBox(AppText("CTW_Save_failed", "The document cannot be saved: ") + path + "\n" + ReasonText(saved) + "\n" +
             QString::fromStdWString(saved.Why()));
  }
  return saved.ok();
}

bool DocController::SaveAs() {
  if (!doc_) return false;
  FileRequest request;
  request.mode_ = FileRequest::Mode::Save;
  request.title_ = DialogTitle("CTW_ID_FILE_SAVE_AS", "Save As");
  request.filters_ = windows_.filters_ ? windows_.filters_() : QString();
  // Without an extension_ hook new names get ".vlxd"; suffix_ drops the leading dot, giving
  // "vlxd".
  const QString extension = windows_.extension_ ? windows_.extension_() : QStringLiteral(".vlxd");
  request.proposed_ = ProposedName(QString::fromStdWString(doc_->Doc().PathName()), doc_->Title(), extension);
  request.suffix_ = extension.mid(1);
  const QString path = dialogs_.chooseFile_ ? dialogs_.chooseFile_(request) : QString();
  if (path.isEmpty() || !AcceptName(path)) return false;
  // A failed save leaves the file as it was (it is replaced whole or not at all), so there
  // is nothing half-written to delete, and deleting would lose the document that was there.
  if (!SaveTo(path)) return false;
  // The list and the titles are updated only after the save succeeded.
  Remember(path);
  if (windows_.changed_) windows_.changed_();
  return true;
}

bool DocController::Close() {
  if (!doc_) return true;
  VlxDoc& doc = doc_->Doc();
  // MayClose comes before the save question, so a refused close never asks; refusals go to the
  // status line, not a box.
  if (const Result may = doc.MayClose(); !may) {
    Beep(BeepKind::Error);
    if (dialogs_.status_) dialogs_.status_(ReasonText(may));
    return false;
  }
  if (doc.Modified()) {
    const QString question = AppText("CTW_Save_changes", "Save changes to ") + doc_->Title() + QStringLiteral("?");
    // A missing askSave_ hook counts as Cancel, so a modified document then stays open. Yes closes
    // only if Save works, and that Save may be a Save As the person cancels.
    switch (dialogs_.askSave_ ? dialogs_.askSave_(question) : MessageAnswer::Cancel) {
      case MessageAnswer::Yes:
        if (!Save()) return false;
        break;
      case MessageAnswer::No:
        break;
      default:
        return false;
    }
  }
  {
    WaitCursor wait;
    const Result closed = doc.OnCloseDocument();
    if (!closed) {
      Beep(BeepKind::Error);
      if (dialogs_.status_) dialogs_.status_(ReasonText(closed));
      return false;
    }
  }
  Drop();
  return true;
}

// The discard_ hook runs first; doc_ is reset even when closing threw, so shutdown always ends
// with no document.
void DocController::CloseNow() {
  if (!doc_) return;
  if (windows_.discard_) windows_.discard_(*doc_);
  try {
    doc_->Doc().CloseNow();
  } catch (const std::exception& e) {
    ErrorLog() << TimeStampText() << " Error while closing the document: " << e.what() << "\n";
  }
  doc_.reset();
}

void DocController::Drop() {
  // discard_ still needs the host, so it runs before the reset. changed_ runs after, when
  // Document() already returns null.
  if (windows_.discard_) windows_.discard_(*doc_);
  doc_.reset();
  if (windows_.changed_) windows_.changed_();
}

}  // namespace Velmara
