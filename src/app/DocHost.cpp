/*
 * Wraps an owned VlxDoc for the frame and forwards the views' requests for other views to a
 * settable host.
 */
#include "app/DocHost.hpp"

#include <QFileInfo>

namespace Velmara {

DocHost::DocHost(VlxDoc::Setup setup) : doc_(std::make_unique<VlxDoc>(std::move(setup))) {}

DocHost::~DocHost() = default;

// A saved document shows only its file name, so "/data/net.vlxd" gives "net.vlxd". A never-saved
// one shows its untitled name, or "Untitled" when none was set.
QString DocHost::Title() const {
  const std::wstring path = doc_->PathName();
  if (path.empty()) return untitled_.isEmpty() ? QStringLiteral("Untitled") : untitled_;
  return QFileInfo(QString::fromStdWString(path)).fileName();
}

MdiChildFrame* DocHost::OpenProgramForm(int address) {
  return host_ != nullptr ? host_->OpenProgramForm(address) : nullptr;
}

MdiChildFrame* DocHost::OpenGraphicView(const GraphViewInfo& info) {
  return host_ != nullptr ? host_->OpenGraphicView(info) : nullptr;
}

std::map<int, std::wstring> DocHost::Instruments() const {
  std::map<int, std::wstring> out;
  for (int address : doc_->Addresses()) {
    const auto options = doc_->NodeOptions(address);
    // Addresses without node options still appear, with an empty name.
    out[address] = options ? options->nm_ : std::wstring();
  }
  return out;
}

}  // namespace Velmara
