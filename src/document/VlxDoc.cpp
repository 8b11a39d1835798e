#include "document/VlxDoc.hpp"

#include <atomic>
#include <condition_variable>
#include <optional>
#include <stdexcept>
#include <thread>

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "base/Utf8.hpp"
#include "catalogue/Dictionary.hpp"
#include "document/LegacyDocument.hpp"
#include "document/PortableSerialize.hpp"
#include "document/Rights.hpp"
#include "network/Alarms.hpp"
#include "network/CommThreads.hpp"
#include "network/Scripts.hpp"

namespace Velmara {

namespace {

// The document of the process; only one is open at a time.
std::atomic<const VlxDoc*> gOpenDoc{nullptr};

std::filesystem::path FolderOfPath(const std::wstring& path) {
  const std::size_t slash = path.rfind(L'/');
  if (slash == std::wstring::npos) return ".";
  if (slash == 0) return "/";
  return std::filesystem::path(ToUtf8(path.substr(0, slash)));
}

void ActivityEntry(std::wstring_view message, std::wstring_view argument = {}) {
  ActivityLog() << L"\n" << TimeStampText() << L" " << message << argument;
}

// Legacy-reader messages when nobody shows them.
class ErrorLogNotifier : public LegacyNotifier {
 public:
  void Message(const std::wstring& text) override {
    ErrorLog() << TimeStampText() << L" " << text << L"\n";
  }
};

}  // namespace

// The running part: flags, queue, serial text and the two threads.
struct VlxDoc::Run {
  explicit Run(VlxDoc& doc);
  ~Run();
  // Takes the pause, stops and joins the threads; the document still counts as open
  // meanwhile, so the jobs run on the way behave as usual.
  void Shutdown();

  // Any thread while the document runs: queues a GUI job and wakes the GUI loop.
  bool Post(CommCommand job);
  void RedrawThread();
  // Waits up to `time`; true when the document stops.
  bool WaitStop(std::chrono::milliseconds time);
  bool CommActive() const;

  VlxDoc& doc_;
  // Shared with the threads; an abandoned executor may hold it past the document's close.
  std::shared_ptr<CommContext> ctx_ = std::make_shared<CommContext>();
  CommFlags& flags_;
  ThreadSafePriorityQueue ui_{kUiQueueSize};
  SerialText serial_;  // GUI thread only
  std::mutex stopMutex_;  // with stopCv_: wakes the redraw thread when flags_.stop_ is set
  std::condition_variable stopCv_;
  std::thread watchdog_;
  std::thread redraw_;
};

VlxDoc::Run::Run(VlxDoc& doc) : doc_(doc), flags_(*(ctx_->flags_ = std::make_shared<CommFlags>())) {
  InstrNetOpt& net = doc.content_->pIStd_->net_;
  // The network keeps the whole content alive for whoever still holds the context.
  ctx_->net_ = std::shared_ptr<InstrNetOpt>(doc.content_, &net);
  ctx_->folder_ = [path = doc.path_] { return FolderOfPath(path->Get()); };
  ctx_->conn_.emit_ = [&doc](int address, DocSignal signal) { doc.Emit(address, signal); };
  ctx_->conn_.post_ = [this](std::function<void()> job) { Post(std::move(job)); };
  ctx_->serialText_ = [&doc](const std::wstring& text) { doc.SerialTroubleshootText(text); };
  net.SetConnFun(ctx_->conn_);
  net.SetCommandPoster(CommandQueuePoster(net));
  net.CommSt().markModified_ = [&doc] { doc.content_->pIStd_->modified_ = true; };

  watchdog_ = std::thread([this] {
    try {
      CommWatchdog(ctx_, doc_.setup_.comm_);
    } catch (const std::exception& e) {
      ErrorLog() << TimeStampText() << " Watch dog:Error in SerialThread(LPVOID pParam) " << e.what()
                 << "\n";
    } catch (...) {
      ErrorLog() << TimeStampText() << " Watch dog:Error in SerialThread(LPVOID pParam)\n";
    }
  });
  try {
    redraw_ = std::thread([this] { RedrawThread(); });
  } catch (...) {
    flags_.stop_.store(true);
    watchdog_.join();
    throw;
  }
}

VlxDoc::Run::~Run() { Shutdown(); }

void VlxDoc::Run::Shutdown() {
  if (!redraw_.joinable() && !watchdog_.joinable()) return;
  {
    CommPause pause(flags_, [this] { return CommActive(); }, [this] { RunAllPending(ui_); },
                    doc_.setup_.pause_, doc_.setup_.pauseWait_);
    if (!pause.Taken())
      ErrorLog() << TimeStampText() << " Closing: the serial line is still busy; closing anyway\n";
    {
      std::lock_guard lock(stopMutex_);
      flags_.stop_.store(true);
    }
    stopCv_.notify_all();
    if (redraw_.joinable()) redraw_.join();
    if (watchdog_.joinable()) watchdog_.join();
  }
  // The last results (a registration's history line among them) still count.
  RunAllPending(ui_);
  // The network stays with the content; its hooks must not reach this part any more.
  InstrNetOpt& net = doc_.content_->pIStd_->net_;
  net.SetConnFun({});
  net.SetCommandPoster({});
  net.CommSt().markModified_ = {};
}

bool VlxDoc::Run::CommActive() const { return Velmara::CommActive(*ctx_); }

bool VlxDoc::Run::Post(CommCommand job) {
  if (!ui_.Push(std::move(job))) return false;
  if (doc_.setup_.wake_) doc_.setup_.wake_();
  return true;
}

bool VlxDoc::Run::WaitStop(std::chrono::milliseconds time) {
  std::unique_lock lock(stopMutex_);
  return stopCv_.wait_for(lock, time, [this] { return flags_.stop_.load(); });
}

void VlxDoc::Run::RedrawThread() {
  const auto tick = doc_.setup_.tick_;
  if (WaitStop(tick)) return;
  while (!flags_.stop_.load()) {
    try {
      if (WaitStop(tick)) break;
      if (flags_.paused_.load()) continue;
      Post([this] {
        doc_.Emit(0, DocSignal::Tick);
        NetworkTick(*ctx_, NowSeconds());
      });
    } catch (const std::exception& e) {
      ErrorLog() << TimeStampText() << " Error in RedrawThread(LPVOID pParam) " << e.what() << "\n";
    } catch (...) {
      ErrorLog() << TimeStampText() << " Error in RedrawThread(LPVOID pParam)\n";
    }
  }
}

VlxDoc::VlxDoc() : VlxDoc(Setup{}) {}
VlxDoc::VlxDoc(Setup setup) : setup_(std::move(setup)), path_(std::make_shared<PathBox>()) {}

VlxDoc::~VlxDoc() {
  try {
    CloseNow();
  } catch (...) {
    ErrorLog() << TimeStampText() << " Error in VlxDoc::~VlxDoc()\n";
  }
}

bool VlxDoc::Claim() {
  const VlxDoc* none = nullptr;
  return gOpenDoc.compare_exchange_strong(none, this);
}

void VlxDoc::Release() {
  const VlxDoc* me = this;
  gOpenDoc.compare_exchange_strong(me, nullptr);
}

bool VlxDoc::AnyOpen() { return gOpenDoc.load() != nullptr; }
bool VlxDoc::IsOpen() const { return static_cast<bool>(run_); }

void VlxDoc::Start() { run_.reset(new Run(*this)); }

void VlxDoc::Stop() {
  run_->Shutdown();
  run_.reset();
  // An abandoned executor still holding the network keeps the content until it ends.
  content_.reset();
  SetPath(L"");
  Release();
}

template <class Load>
bool VlxDoc::OpenWith(Load&& load) {
  if (!Claim()) return false;
  try {
    // Filled before the threads start: they must never see a network being replaced.
    auto fresh = std::make_shared<VlxDocF>();
    if (!load(*fresh)) {
      Release();
      return false;
    }
    content_ = std::move(fresh);
    Start();
    return true;
  } catch (...) {
    content_.reset();
    Release();
    throw;
  }
}

bool VlxDoc::OnNewDocument() {
  return OpenWith([](VlxDocF&) {
    ActivityEntry(L"Opening a new document");
    return true;
  });
}

bool VlxDoc::OnOpenDocument(const std::wstring& path) {
  return OpenWith([&](VlxDocF& loaded) {
    ActivityEntry(L"Opening document named: ", path);
    bool ok = false;
    if (IsLegacyPath(path)) {
      ErrorLogNotifier fallback;
      ok = LoadLegacyDocument(loaded, path, setup_.notify_ ? *setup_.notify_ : fallback);
    } else {
      ok = PortableSerialize(loaded, path, false);
    }
    if (!ok) return false;
    SetPath(path);
    SetCurrentLanguage(static_cast<int>(loaded.pIStd_->lng_));
    return true;
  });
}

template <class Change>
Result VlxDoc::Paused(const char* what, Change&& change) {
  CommPause pause(run_->flags_, [this] { return run_->CommActive(); }, [this] { RunPending(); },
                  setup_.pause_, setup_.pauseWait_);
  if (!pause.Taken()) {
    ErrorLog() << TimeStampText() << " " << what << " refused: the serial line is still busy after "
               << static_cast<long long>(setup_.pause_.limit_.count() / 1000) << " s\n";
    return Result::Fail(kLineBusyText);
  }
  return change();
}

Result VlxDoc::OnSaveDocument(const std::wstring& path) {
  if (!IsOpen()) return Result::Fail(L"no document is open");
  ActivityEntry(L"Saving document named: ", path);
  // Saving first reconciles the copy links, a change of node options.
  Result done = Paused("Saving the document", [&] {
    std::string why;
    const bool ok = IsLegacyPath(path) ? SaveLegacyDocument(*content_, path, &why)
                                       : PortableSerialize(*content_, path, true, &why);
    return ok ? Result::Ok() : Result::Fail(why.empty() ? L"the file cannot be written" : FromUtf8(why));
  });
  if (done) {
    content_->pIStd_->modified_ = false;
    SetPath(path);
  } else {
    ErrorLog() << TimeStampText() << " Saving document named: " << path << " failed\n";
  }
  return done;
}

bool VlxDoc::OnCloseDocument() {
  if (!IsOpen()) return true;
  if (content_->pIStd_->net_.RxEn() && !Access()) return false;
  CloseNow();
  return true;
}

void VlxDoc::CloseNow() {
  if (!IsOpen()) return;
  ActivityEntry(L"Closing document named: ", PathName());
  Stop();
}

void VlxDoc::SetPath(const std::wstring& path) { path_->Set(path); }

std::wstring VlxDoc::PathName() const { return path_->Get(); }

std::filesystem::path VlxDoc::Folder() const { return FolderOfPath(PathName()); }

VlxDocF& VlxDoc::Content() { return *content_; }
const VlxDocF& VlxDoc::Content() const { return *content_; }
CommFlags& VlxDoc::Flags() { return run_->flags_; }
const CommContext& VlxDoc::Context() const { return *run_->ctx_; }

boost::signals2::connection VlxDoc::Connect(const ChangeSignal::slot_type& slot) {
  return signal_.connect(slot);
}

void VlxDoc::Emit(int address, DocSignal signal) { signal_(address, signal); }

bool VlxDoc::Post(CommCommand job) {
  Run* run = run_.get();
  return run != nullptr && run->Post(std::move(job));
}

bool VlxDoc::RunPending() {
  Run* run = run_.get();
  return run != nullptr && RunAllPending(run->ui_);
}

bool VlxDoc::Access() const {
  const VlxDocIStd& s = *content_->pIStd_;
  return Velmara::Access(s.userLoggedIn_, s.supLoggedIn_, s.pass_.empty());
}

bool VlxDoc::SupervisorRights() const {
  const VlxDocIStd& s = *content_->pIStd_;
  return Velmara::SupervisorRights(s.supLoggedIn_, s.passSup_.empty());
}

Result VlxDoc::AddInstrument(int address, const std::wstring& code) {
  if (!IsOpen()) return Result::Fail(L"no document is open");
  if (!Access()) return Result::Fail(L"no access");
  if (address < 1 || address > 255) return Result::Fail(L"not an instrument address");
  MAP& map = content_->pIStd_->net_.Map();
  if (map.IsPresent(address)) return Result::Fail(L"the address is in use");
  std::optional<Node> node;
  try {
    node.emplace(code);
  } catch (...) {
    return Result::Fail(L"not a model of the catalogue");
  }
  Result done = Paused("Adding an instrument", [&] {
    map.InsertNew(address, *node);
    return Result::Ok();
  });
  if (!done) return done;
  content_->pIStd_->modified_ = true;
  Emit(address, DocSignal::Added);
  return done;
}

Result VlxDoc::RemoveInstrument(int address) {
  if (!IsOpen()) return Result::Fail(L"no document is open");
  if (!Access()) return Result::Fail(L"no access");
  MAP& map = content_->pIStd_->net_.Map();
  if (!map.IsPresent(address)) return Result::Fail(L"no instrument at that address");
  Result done = Paused("Removing an instrument", [&] {
    map.ErasePresent(address);
    return Result::Ok();
  });
  if (!done) return done;
  content_->pIStd_->modified_ = true;
  Emit(address, DocSignal::Removed);
  return done;
}

bool VlxDoc::ToggleRx() {
  if (!IsOpen() || !Access()) return false;
  InstrNetOpt& net = content_->pIStd_->net_;
  const bool now = !net.RxEn();
  net.SetRxEn(now);
  content_->pIStd_->modified_ = true;
  Emit(0, DocSignal::RxSwitched);
  ActivityEntry(now ? L"Rx enable set to on" : L"Rx enable set to off");
  return true;
}

bool VlxDoc::ToggleTroubleshoot() {
  if (!IsOpen() || !Access()) return false;
  const bool now = content_->pIStd_->net_.ToggleTroubleshoot();
  const std::wstring text = L"\n" + TimeStampText() + L" " +
                            (now ? L"Troubleshooting serial communication set to on"
                                 : L"Troubleshooting serial communication set to off") +
                            L"\n";
  SerialTroubleshootText(text);
  LogActivity(text);
  return true;
}

void VlxDoc::TestTheAlarm() {
  if (!IsOpen()) return;
  TestAlarm(*run_->ctx_);
}

bool VlxDoc::ChangeLanguage(int language) {
  if (!IsOpen() || !Access()) return false;
  if (language < 0 || static_cast<std::size_t>(language) >= Languages().size()) return false;
  VlxDocIStd& s = *content_->pIStd_;
  s.lng_ = static_cast<std::size_t>(language);
  s.modified_ = true;
  SetCurrentLanguage(language);
  Emit(0, DocSignal::Language);
  return true;
}

void VlxDoc::SerialTroubleshootText(const std::wstring& text) {
  LogSerComm(text);
  if (!IsOpen() || text.empty()) return;
  const bool dropped = run_->serial_.Append(text);
  Emit(0, dropped ? DocSignal::SerialTextWrapped : DocSignal::SerialTextGrew);
}

const SerialText& VlxDoc::SerialLines() const { return run_->serial_; }

}  // namespace Velmara
