#pragma once
// The life cycle of the one network document: New, Open, Save, Save As, Close and the
// recent-file list. It holds no widget: what it asks of the person (the file dialog, the
// save question, the message boxes, the status line, the beeps) comes in as DocDialogs,
// and what the windows do around a document (connect it, open its first views, close
// them) as DocWindows, so the rules run in a test with answers from a table.

#include <QString>

#include <functional>
#include <memory>

#include "base/Result.hpp"
#include "framework/Beep.hpp"
#include "framework/FileDialogs.hpp"
#include "framework/Modal.hpp"
#include "framework/RecentFileList.hpp"

namespace Velmara {

class DocHost;

struct DocDialogs {
  // The chosen path; empty when cancelled.
  std::function<QString(const FileRequest& request)> chooseFile_;
  // "Save changes to x?" with Yes, No and Cancel.
  std::function<MessageAnswer(const QString& question)> askSave_;
  // A refusal or a failure in a message box.
  std::function<void(const QString& text)> errorBox_;
  // The main frame's status line.
  std::function<void(const QString& text)> status_;
  std::function<void(BeepKind kind)> beep_;
};

struct DocWindows {
  // A fresh document, not yet open.
  std::function<std::unique_ptr<DocHost>()> make_;
  // The document is open and kept: connect it and open its first views (opened: read from
  // a file, else new).
  std::function<void(DocHost& host, bool opened)> adopt_;
  // The document goes: its views close and it is disconnected (it is still open).
  std::function<void(DocHost& host)> discard_;
  // The document's name changed (Save As), or it is gone (Close): titles follow.
  std::function<void()> changed_;
  // The recent-file list changed and should be stored.
  std::function<void()> recentChanged_;
  // The file dialogs' filters ("Name (*.vlxd);;Old (*.vlx)") and the extension a new name
  // gets (".vlxd").
  std::function<QString()> filters_;
  std::function<QString()> extension_;
};

class DocController {
 public:
  DocController(DocDialogs dialogs, DocWindows windows, RecentFileList& recent);
  ~DocController();
  DocController(const DocController&) = delete;
  DocController& operator=(const DocController&) = delete;

  // The open document, or null.
  DocHost* Document() { return doc_.get(); }

  // Each reports to the person itself and returns whether it did what was asked.
  // Only one network at a time: with one open, New and Open refuse with a message box.
  bool New();
  // File, Open: refuses before the dialog when a network is open.
  bool OpenChosen();
  bool Open(const QString& path);
  // The entry of the recent-file list; false for an index beyond it.
  bool OpenRecent(std::size_t index);
  bool Save();
  bool SaveAs();
  // False when the document stays open: periodic reception on without access (the status
  // line says to log in), the person cancelled the save question, or the save failed.
  bool Close();
  // Shutdown: the document closes without a question; a failure is logged.
  void CloseNow();

  // The name Save As proposes: the document's path, else its title up to a ":", "/" or
  // "\\" followed by the extension.
  static QString ProposedName(const QString& path, const QString& title, const QString& extension);
  // A document name: ends in .vlxd or .vlx.
  static bool IsDocumentName(const QString& path);

 private:
  bool RefusedWhileOpen();
  bool AcceptName(const QString& path);
  bool SaveTo(const QString& path);
  void Remember(const QString& path);
  void Drop();
  void Beep(BeepKind kind) const;
  void ErrorBox(const QString& text) const;

  DocDialogs dialogs_;
  DocWindows windows_;
  RecentFileList& recent_;
  std::unique_ptr<DocHost> doc_;
};

}  // namespace Velmara
