#pragma once
// The one place where the windowed program reaches into the network document: the
// framework's view of it (title, command route) and the reads and writes the commands and
// dialogs need. Every other file of the app asks this class.

#include <QString>

#include <map>
#include <memory>
#include <string>

#include "document/VlxDoc.hpp"
#include "framework/CommandMap.hpp"
#include "framework/FrameDocument.hpp"

namespace Velmara {

struct GraphOptions;
struct LOGFONTW;

class DocHost : public FrameDocument {
 public:
  explicit DocHost(VlxDoc::Setup setup);
  ~DocHost() override;

  VlxDoc& Doc() { return *doc_; }
  const VlxDoc& Doc() const { return *doc_; }

  // FrameDocument.
  QString Title() const override;
  CommandMap& Commands() override { return commands_; }
  // The name a never-saved document shows (the new-file name of the options template).
  void SetUntitledName(const QString& name) { untitled_ = name; }

  // Reads.
  bool RxEn() const;
  bool Troubleshoot() const;
  bool UserLoggedIn() const;
  bool SupervisorLoggedIn() const;
  bool Modified() const;
  bool IntervalsAsDhms() const;
  int RowsPerColumn() const;
  // Address -> instrument name.
  std::map<int, std::wstring> Instruments() const;
  const std::wstring& UserPassword() const;
  const std::wstring& SupervisorPassword() const;

  // Writes; each marks the document modified where the document keeps the change.
  void SetUserLoggedIn(bool on);
  void SetSupervisorLoggedIn(bool on);
  void SetUserPassword(const std::wstring& pass);
  void SetSupervisorPassword(const std::wstring& pass);
  void SetRowsPerColumn(int rows);
  void ToggleIntervalsAsDhms();
  void MarkModified();
  GraphOptions& Graph();
  // kind: 0 options, 1 status, 2 program.
  LOGFONTW& ViewFont(int kind);
  unsigned long& ViewColour(int kind);

 private:
  std::unique_ptr<VlxDoc> doc_;
  CommandMap commands_;
  QString untitled_;
};

}  // namespace Velmara
