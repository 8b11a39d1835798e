#include "app/DocHost.hpp"

#include <QFileInfo>

#include "base/Utf8.hpp"
#include "document/VlxDocF.hpp"

namespace Velmara {

DocHost::DocHost(VlxDoc::Setup setup) : doc_(std::make_unique<VlxDoc>(std::move(setup))) {}

DocHost::~DocHost() = default;

QString DocHost::Title() const {
  const std::wstring path = doc_->PathName();
  if (path.empty()) return untitled_.isEmpty() ? QStringLiteral("Untitled") : untitled_;
  return QFileInfo(QString::fromStdWString(path)).fileName();
}

bool DocHost::RxEn() const { return doc_->IsOpen() && doc_->Content().pIStd_->net_.RxEn(); }
bool DocHost::Troubleshoot() const {
  return doc_->IsOpen() && doc_->Content().pIStd_->net_.Troubleshoot();
}
bool DocHost::UserLoggedIn() const { return doc_->IsOpen() && doc_->Content().pIStd_->userLoggedIn_; }
bool DocHost::SupervisorLoggedIn() const {
  return doc_->IsOpen() && doc_->Content().pIStd_->supLoggedIn_;
}
bool DocHost::Modified() const { return doc_->IsOpen() && doc_->Content().pIStd_->modified_; }
bool DocHost::IntervalsAsDhms() const { return doc_->Content().pIStd_->tm_dhms_.v_; }
int DocHost::RowsPerColumn() const { return doc_->Content().pIStd_->prgRows_.v_; }

std::map<int, std::wstring> DocHost::Instruments() const {
  std::map<int, std::wstring> out;
  for (const auto& [address, node] : doc_->Content().pIStd_->net_.Map()) {
    out[address] = node.Opt().nm_;
  }
  return out;
}

const std::wstring& DocHost::UserPassword() const { return doc_->Content().pIStd_->pass_; }
const std::wstring& DocHost::SupervisorPassword() const { return doc_->Content().pIStd_->passSup_; }

void DocHost::SetUserLoggedIn(bool on) {
  doc_->Content().pIStd_->userLoggedIn_ = on;
  doc_->Emit(0, DocSignal::UserLogin);
}
void DocHost::SetSupervisorLoggedIn(bool on) {
  doc_->Content().pIStd_->supLoggedIn_ = on;
  doc_->Emit(0, DocSignal::SupervisorLogin);
}
void DocHost::SetUserPassword(const std::wstring& pass) {
  doc_->Content().pIStd_->pass_ = pass;
  MarkModified();
}
void DocHost::SetSupervisorPassword(const std::wstring& pass) {
  doc_->Content().pIStd_->passSup_ = pass;
  MarkModified();
}
void DocHost::SetRowsPerColumn(int rows) {
  doc_->Content().pIStd_->prgRows_.v_ = rows;
  MarkModified();
  doc_->Emit(0, DocSignal::RowsPerColumn);
}
void DocHost::ToggleIntervalsAsDhms() {
  bool& dhms = doc_->Content().pIStd_->tm_dhms_.v_;
  dhms = !dhms;
  MarkModified();
  doc_->Emit(0, DocSignal::RowsPerColumn);
  doc_->Emit(0, DocSignal::IntervalDisplay);
}
void DocHost::MarkModified() { doc_->Content().pIStd_->modified_ = true; }
GraphOptions& DocHost::Graph() { return doc_->Content().pIGph_->gO_; }

LOGFONTW& DocHost::ViewFont(int kind) {
  VlxDocIMFC& f = *doc_->Content().pIMFC_;
  return kind == 0 ? f.oLF_.v_ : kind == 1 ? f.sLF_.v_ : f.pLF_.v_;
}
unsigned long& DocHost::ViewColour(int kind) {
  VlxDocIMFC& f = *doc_->Content().pIMFC_;
  return kind == 0 ? f.oRGB_.v_ : kind == 1 ? f.sRGB_.v_ : f.pRGB_.v_;
}

}  // namespace Velmara
