#pragma once
// The windowed program's document: the network document wrapped for the framework (its
// title, its place on the command route, and the host its views open other views
// through). Commands and queries go through Doc().

#include <QString>

#include <map>
#include <memory>
#include <string>

#include "document/VlxDoc.hpp"
#include "framework/CommandMap.hpp"
#include "framework/FrameDocument.hpp"
#include "views/ViewHost.hpp"

namespace Velmara {

class DocHost : public FrameDocument, public ViewHost {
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

  // Where the views' requests for other views go (the program); none: they open nothing.
  void SetViewHost(ViewHost* host) { host_ = host; }
  // ViewHost.
  MdiChildFrame* OpenProgramForm(int address) override;
  MdiChildFrame* OpenGraphicView(const GraphViewInfo& info) override;

  // Address -> instrument name, for the pick dialogs.
  std::map<int, std::wstring> Instruments() const;

 private:
  std::unique_ptr<VlxDoc> doc_;
  CommandMap commands_;
  QString untitled_;
  ViewHost* host_ = nullptr;
};

}  // namespace Velmara
