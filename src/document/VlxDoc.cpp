/*
 * Runs the process's single open document. Opening claims a process-wide slot, loads a fresh
 * VlxDocF through the legacy reader or the XML archive, and only then starts Run with its watchdog
 * and redraw threads. Threads hand work to the GUI thread through Run's priority queue, which
 * RunPending drains. Changes to the network are made inside a CommPause, so they wait until the
 * serial line is idle. Closing joins the threads, removes the network's hooks into this object,
 * drops the content and clears the path before releasing the slot.
 */
#include "document/VlxDoc.hpp"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <thread>

#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "base/Utf8.hpp"
#include "catalogue/CatalogueErrors.hpp"
#include "catalogue/Dictionary.hpp"
#include "document/LegacyDocument.hpp"
#include "document/PortableSerialize.hpp"
#include "document/Rights.hpp"
#include "history/MasterLog.hpp"
#include "network/Alarms.hpp"
#include "network/CommThreads.hpp"
#include "network/Scripts.hpp"
#include "network/TaskRange.hpp"
#include "network/UserCommands.hpp"

namespace Velmara {

namespace {

// The document of the process; only one is open at a time.
std::atomic<const VlxDoc*> gOpenDoc{nullptr};

// Splits at the last '/': L"/data/net.vlx" gives "/data", L"net.vlx" gives ".", and L"/net.vlx"
// gives "/".
std::filesystem::path FolderOfPath(const std::wstring& path) {
  const std::size_t slash = path.rfind(L'/');
  if (slash == std::wstring::npos) return ".";
  if (slash == 0) return "/";
  return std::filesystem::path(ToUtf8(path.substr(0, slash)));
}

// Every entry begins on a new line with a timestamp; `argument` follows `message` with no
// separator, so callers end the message with ": ".
void ActivityEntry(std::wstring_view message, std::wstring_view argument = {}) {
  ActivityLog() << L"\n" << TimeStampText() << L" " << message << argument;
}

// What the legacy reader reports while it loads: its messages go to the caller's notifier
// (the error log without one), and the document's language is applied to the program
// after each layer (the reader itself makes the labels the form does not store in that
// language). A failed load gives the language back.
class LoadNotifier : public LegacyNotifier {
 public:
  // The language in force before the load is kept so that Restore can bring it back.
  explicit LoadNotifier(LegacyNotifier* outer) : outer_(outer), before_(CurrentLanguage()) {}
  void Message(const std::wstring& text) override {
    if (outer_ != nullptr)
      outer_->Message(text);
    else
      ErrorLog() << TimeStampText() << L" " << text << L"\n";
  }
  // A language index outside the known list changes nothing here, but it is still passed on to the
  // outer notifier.
  void ApplyLanguage(std::size_t language) override {
    if (language < Languages().size()) SetCurrentLanguage(static_cast<int>(language));
    if (outer_ != nullptr) outer_->ApplyLanguage(language);
  }
  void Restore() const { SetCurrentLanguage(before_); }

 private:
  LegacyNotifier* outer_;
  int before_;
};

// Only probes whether the file can be opened for reading and closes it at once; an empty result
// means it opened, otherwise it gives the path plus the system's error text.
std::string OpenFailure(const std::wstring& path) {
  const std::string file = ToUtf8(path);
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) return file + ": " + std::strerror(errno);
  std::fclose(f);
  return {};
}

}  // namespace

// The document's path; shared with the threads, which ask for the folder.
class VlxDoc::PathBox {
 public:
  // Returns a copy taken under the lock, so a thread never reads a path that SetPath is changing.
  std::wstring Get() const {
    std::lock_guard lock(mutex_);
    return path_;
  }
  void Set(const std::wstring& path) {
    std::lock_guard lock(mutex_);
    path_ = path;
  }

 private:
  mutable std::mutex mutex_;  // protects path_
  std::wstring path_;
};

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

// ctx_ is declared before flags_, so the CommFlags object exists and is owned by the context
// before the reference is bound to it.
VlxDoc::Run::Run(VlxDoc& doc) : doc_(doc), flags_(*(ctx_->flags_ = std::make_shared<CommFlags>())) {
  InstrNetOpt& net = doc.content_->pIStd_->net_;
  // The network keeps the whole content alive for whoever still holds the context.
  ctx_->net_ = std::shared_ptr<InstrNetOpt>(doc.content_, &net);
  // Captures the shared PathBox rather than the document, and reads the current path on each call,
  // so a save under a new name moves the folder too.
  ctx_->folder_ = [path = doc.path_] { return FolderOfPath(path->Get()); };
  ctx_->conn_.emit_ = [&doc](int address, DocSignal signal) { doc.Emit(address, signal); };
  ctx_->conn_.post_ = [this](std::function<void()> job) { Post(std::move(job)); };
  ctx_->serialText_ = [&doc](const std::wstring& text) { doc.SerialTroubleshootText(text); };
  net.SetConnFun(ctx_->conn_);
  net.SetCommandPoster(CommandQueuePoster(net));
  NetCommSt& st = net.CommSt();
  st.markModified_ = [&doc] { doc.Std().modified_ = true; };
  st.printPlot_ = doc.setup_.printPlot_;
  // Without either hook, sendAlarm_ is left as the network already had it.
  if (doc.setup_.alarmSeen_ || doc.setup_.sendAlarm_) {
    st.sendAlarm_ = [&doc](const AlarmCall& call) {
      if (doc.setup_.alarmSeen_) doc.setup_.alarmSeen_(call);
      // A caller's sendAlarm_ replaces SendAlarm entirely; alarmSeen_ only observes the call
      // before it is sent.
      if (doc.setup_.sendAlarm_)
        doc.setup_.sendAlarm_(call);
      else
        SendAlarm(call);
    };
  }

  // The watchdog starts first. An exception ends the thread after it is logged, and flags_.stop_
  // is not set.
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
  // If the redraw thread cannot start, the watchdog is stopped and joined before rethrowing,
  // because destroying a joinable std::thread calls std::terminate.
  try {
    redraw_ = std::thread([this] { RedrawThread(); });
  } catch (...) {
    flags_.stop_.store(true);
    watchdog_.join();
    throw;
  }
}

VlxDoc::Run::~Run() { Shutdown(); }

// Returns at once once both threads are joined, so the ~Run that follows Stop's explicit Shutdown
// does nothing.
void VlxDoc::Run::Shutdown() {
  if (!redraw_.joinable() && !watchdog_.joinable()) return;
  {
    // The pause gets a test for serial activity and a drain of the GUI queue. When it is not
    // taken, closing still goes on.
    CommPause pause(flags_, [this] { return CommActive(); }, [this] { RunAllPending(ui_); },
                    doc_.setup_.pause_, doc_.setup_.pauseWait_, doc_.setup_.pauseHold_);
    if (!pause.Taken())
      ErrorLog() << TimeStampText() << " Closing: the serial line is still busy; closing anyway\n";
    {
      // The flag is set under stopMutex_ so that WaitStop's predicate cannot miss the
      // notification.
      std::lock_guard lock(stopMutex_);
      flags_.stop_.store(true);
    }
    stopCv_.notify_all();
    // Both joins happen while the pause object lives, so the pause ends only after the threads
    // have stopped.
    if (redraw_.joinable()) redraw_.join();
    if (watchdog_.joinable()) watchdog_.join();
  }
  // The last results (a registration's history line among them) still count.
  RunAllPending(ui_);
  // The network stays with the content; its hooks must not reach this part any more.
  InstrNetOpt& net = doc_.content_->pIStd_->net_;
  // Each of these hooks captures the document or this Run, so leaving them set would let the
  // network call into freed objects.
  net.SetConnFun({});
  net.SetCommandPoster({});
  net.CommSt().markModified_ = {};
  net.CommSt().printPlot_ = {};
  net.CommSt().sendAlarm_ = {};
}

bool VlxDoc::Run::CommActive() const { return Velmara::CommActive(*ctx_); }

// A full queue refuses the job, and the wake hook is called only for a queued job.
bool VlxDoc::Run::Post(CommCommand job) {
  if (!ui_.Push(std::move(job))) return false;
  if (doc_.setup_.wake_) doc_.setup_.wake_();
  return true;
}

// The predicate covers spurious wakeups: the call returns true only when stop_ is set, and false
// when the time runs out.
bool VlxDoc::Run::WaitStop(std::chrono::milliseconds time) {
  std::unique_lock lock(stopMutex_);
  return stopCv_.wait_for(lock, time, [this] { return flags_.stop_.load(); });
}

// The first wait comes before the loop, so the first tick arrives one tick after the start. A
// paused network skips its ticks but keeps waiting. A full queue silently drops that tick's job.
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
// The PathBox is created here so that Run's folder lookup can share it. The master-log writer
// defaults to AppendMasterLog only when Setup left it empty.
VlxDoc::VlxDoc(Setup setup) : setup_(std::move(setup)), path_(std::make_shared<PathBox>()) {
  // Registrations go to the master logs unless the caller replaced the writer.
  if (!setup_.comm_.ops.appendMasterLog)
    setup_.comm_.ops.appendMasterLog = [](int address, const ParList& params, const InstrPars& values,
                                          const std::filesystem::path& folder, MasterLogKind kind) {
      return AppendMasterLog(address, params, values, folder, kind);
    };
}

// Exceptions from closing are logged, not thrown out of the destructor.
VlxDoc::~VlxDoc() {
  try {
    CloseNow();
  } catch (const std::exception& e) {
    ErrorLog() << TimeStampText() << " Error in VlxDoc::~VlxDoc() " << e.what() << "\n";
  }
}

// Succeeds only while no document holds the slot; Release clears the slot only when this document
// holds it.
bool VlxDoc::Claim() {
  const VlxDoc* none = nullptr;
  return gOpenDoc.compare_exchange_strong(none, this);
}

void VlxDoc::Release() {
  const VlxDoc* me = this;
  gOpenDoc.compare_exchange_strong(me, nullptr);
}

bool VlxDoc::AnyOpen() { return gOpenDoc.load() != nullptr; }
// A document counts as open exactly while Run exists, from Start until Stop.
bool VlxDoc::IsOpen() const { return static_cast<bool>(run_); }

void VlxDoc::Start() { run_.reset(new Run(*this)); }

// The threads stop before the content is dropped, and the slot is released last, so another
// document can open only after this one is gone.
void VlxDoc::Stop() {
  run_->Shutdown();
  run_.reset();
  // An abandoned executor still holding the network keeps the content until it ends.
  content_.reset();
  SetPath(L"");
  Release();
}

// The content is loaded into a fresh object and assigned only on success. A failed load, or a
// throw from the load or from Start, releases the slot and leaves no content behind.
template <class Load>
Result VlxDoc::OpenWith(Load&& load) {
  if (!Claim()) return Result::Fail(Reason::OtherOpen, L"another document is open");
  try {
    // Filled before the threads start: they must never see a network being replaced.
    auto fresh = std::make_shared<VlxDocF>();
    Result loaded = load(*fresh);
    if (!loaded) {
      Release();
      return loaded;
    }
    content_ = std::move(fresh);
    Start();
    return loaded;
  } catch (...) {
    content_.reset();
    Release();
    throw;
  }
}

Result VlxDoc::OnNewDocument() {
  return OpenWith([](VlxDocF&) {
    ActivityEntry(L"Opening a new document");
    return Result::Ok();
  });
}

Result VlxDoc::OnOpenDocument(const std::wstring& path) {
  return OpenWith([&](VlxDocF& loaded) {
    ActivityEntry(L"Opening document named: ", path);
    // A file that cannot be opened is reported with the system's text before either reader runs.
    std::string why = OpenFailure(path);
    bool ok = why.empty();
    if (ok && IsLegacyPath(path)) {
      LoadNotifier notify(setup_.notify_);
      ok = LoadLegacyDocument(loaded, path, notify, &why);
      // The document language is given back only for a failed legacy load; the archive reader does
      // not apply languages while it reads.
      if (!ok) notify.Restore();
    } else if (ok) {
      ok = PortableSerialize(loaded, path, false, &why);
    }
    if (!ok) {
      // A reader that gave no reason still yields a readable message.
      if (why.empty()) why = "cannot read " + ToUtf8(path);
      ErrorLog() << TimeStampText() << " Opening document named: " << path << " failed: " << why << "\n";
      return Result::Fail(Reason::InputOutput, FromUtf8(why));
    }
    SetPath(path);
    // On success, the program switches to the language stored in the document.
    SetCurrentLanguage(static_cast<int>(loaded.pIStd_->lng_));
    return Result::Ok();
  });
}

// `change` runs only when the pause is taken, and only while the pause object is still alive. The
// limit is reported divided by 1000, so a limit of 30000 reads "30 s".
template <class Change>
Result VlxDoc::Paused(const char* what, Change&& change) {
  CommPause pause(run_->flags_, [this] { return run_->CommActive(); }, [this] { RunPending(); },
                  setup_.pause_, setup_.pauseWait_, setup_.pauseHold_);
  if (!pause.Taken()) {
    ErrorLog() << TimeStampText() << " " << what << " refused: the serial line is still busy after "
               << static_cast<long long>(setup_.pause_.limit_.count() / 1000) << " s\n";
    return Result::Fail(Reason::LineBusy, kLineBusyText);
  }
  return change();
}

namespace {

const wchar_t* const kNotOpen = L"no document is open";
const wchar_t* const kNoAccess = L"no access";
const wchar_t* const kNoNode = L"no instrument at that address";

}  // namespace

Result VlxDoc::OnSaveDocument(const std::wstring& path) {
  if (!IsOpen()) return Result::Fail(Reason::NotOpen, kNotOpen);
  ActivityEntry(L"Saving document named: ", path);
  // Saving first reconciles the copy links, a change of node options.
  Result done = Paused("Saving the document", [&] {
    std::string why;
    const bool ok = IsLegacyPath(path) ? SaveLegacyDocument(*content_, path, &why)
                                       : PortableSerialize(*content_, path, true, &why);
    // The reader's reason is used when there is one; otherwise a fixed text is given.
    return ok ? Result::Ok() : Result::Fail(Reason::InputOutput, why.empty() ? L"the file cannot be written" : FromUtf8(why));
  });
  // The modified flag is cleared and the path is changed only after a successful write, so a
  // failed save-as keeps the old name.
  if (done) {
    Std().modified_ = false;
    SetPath(path);
  } else {
    ErrorLog() << TimeStampText() << " Saving document named: " << path << " failed\n";
  }
  return done;
}

// Closing is refused only for an open document that has reception enabled and whose user lacks
// access.
Result VlxDoc::MayClose() const {
  if (IsOpen() && RxEnabled() && !Access()) return Result::Fail(Reason::NoAccess, kNoAccess);
  return Result::Ok();
}

Result VlxDoc::OnCloseDocument() {
  if (!IsOpen()) return Result::Ok();
  if (Result may = MayClose(); !may) return may;
  CloseNow();
  return Result::Ok();
}

void VlxDoc::CloseNow() {
  if (!IsOpen()) return;
  ActivityEntry(L"Closing document named: ", PathName());
  Stop();
}

bool VlxDoc::Modified() const { return IsOpen() && Std().modified_; }

void VlxDoc::SetPath(const std::wstring& path) { path_->Set(path); }
std::wstring VlxDoc::PathName() const { return path_->Get(); }
std::filesystem::path VlxDoc::Folder() const { return FolderOfPath(PathName()); }

VlxDocIStd& VlxDoc::Std() const { return *content_->pIStd_; }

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

// Runs at most `atMost` jobs. It returns false as soon as a job cannot be taken, and otherwise
// returns whether jobs remain; with `atMost` 0 it only reports whether the queue is non-empty.
bool VlxDoc::RunPending(std::size_t atMost) {
  Run* run = run_.get();
  if (run == nullptr) return false;
  for (std::size_t i = 0; i < atMost; ++i)
    if (!run->ui_.TryPopAndRun()) return false;
  return !run->ui_.Empty();
}

// Requires an open document, since run_ is dereferenced without a check.
const CommContext& VlxDoc::Context() const { return *run_->ctx_; }
bool VlxDoc::Paused() const { return IsOpen() && run_->flags_.paused_.load(); }

bool VlxDoc::Busy() const { return IsOpen() && run_->CommActive(); }

// ---- Rights and logins.

bool VlxDoc::Access() const {
  const VlxDocIStd& s = Std();
  return Velmara::Access(s.userLoggedIn_, s.supLoggedIn_, s.pass_.empty());
}

bool VlxDoc::SupervisorRights() const {
  const VlxDocIStd& s = Std();
  return Velmara::SupervisorRights(s.supLoggedIn_, s.passSup_.empty());
}

bool VlxDoc::LoggedIn(Role role) const {
  return IsOpen() && (role == Role::User ? Std().userLoggedIn_ : Std().supLoggedIn_);
}

bool VlxDoc::NeedsPassword(Role role) const {
  return IsOpen() && !(role == Role::User ? Std().pass_ : Std().passSup_).empty();
}

Result VlxDoc::LogIn(Role role, const std::wstring& typed) {
  if (!IsOpen()) return Result::Fail(Reason::NotOpen, kNotOpen);
  VlxDocIStd& s = Std();
  const std::wstring& stored = role == Role::User ? s.pass_ : s.passSup_;
  // An empty stored password accepts any text. A wrong password also clears that role's login, and
  // the login signal is emitted in both cases.
  const bool ok = stored.empty() || typed == stored;
  (role == Role::User ? s.userLoggedIn_ : s.supLoggedIn_) = ok;
  Emit(0, role == Role::User ? DocSignal::UserLogin : DocSignal::SupervisorLogin);
  return ok ? Result::Ok() : Result::Fail(L"wrong password");
}

void VlxDoc::LogOut(Role role) {
  if (!IsOpen()) return;
  (role == Role::User ? Std().userLoggedIn_ : Std().supLoggedIn_) = false;
  Emit(0, role == Role::User ? DocSignal::UserLogin : DocSignal::SupervisorLogin);
}

Result VlxDoc::ChangePassword(Role role, const std::wstring& old, const std::wstring& fresh,
                              const std::wstring& confirm) {
  if (!IsOpen()) return Result::Fail(Reason::NotOpen, kNotOpen);
  VlxDocIStd& s = Std();
  std::wstring& stored = role == Role::User ? s.pass_ : s.passSup_;
  // Marked modified also when refused, as the password commands always did.
  s.modified_ = true;
  if (old != stored) return Result::Fail(L"wrong password");
  if (fresh != confirm) return Result::Fail(L"the new password and its confirmation differ");
  stored = fresh;
  return Result::Ok();
}

// ---- Nodes.

Node* VlxDoc::NodeAt(int address) const {
  if (!IsOpen()) return nullptr;
  MAP& map = Std().net_.Map();
  // Returns a pointer into the map, which stays valid only until the map changes.
  return map.IsPresent(address) ? &map.GetPresent(address) : nullptr;
}

std::vector<int> VlxDoc::Addresses() const {
  std::vector<int> out;
  if (!IsOpen()) return out;
  for (const auto& [address, node] : Std().net_.Map()) out.push_back(address);
  return out;
}

bool VlxDoc::HasNode(int address) const { return NodeAt(address) != nullptr; }

std::optional<Node> VlxDoc::NodeCopy(int address) const {
  const Node* node = NodeAt(address);
  return node ? std::optional<Node>(*node) : std::nullopt;
}

const Node* VlxDoc::FindNode(int address) const { return NodeAt(address); }

std::optional<NodeOpt> VlxDoc::NodeOptions(int address) const {
  const Node* node = NodeAt(address);
  return node ? std::optional<NodeOpt>(node->Opt()) : std::nullopt;
}

std::optional<InstrLink> VlxDoc::LinkState(int address) const {
  const Node* node = NodeAt(address);
  return node ? std::optional<InstrLink>(node->St().link_) : std::nullopt;
}

std::optional<InstrPars> VlxDoc::LatestValues(int address) const {
  const Node* node = NodeAt(address);
  return node ? std::optional<InstrPars>(node->Values()) : std::nullopt;
}

Result VlxDoc::AddInstrument(int address, const std::wstring& code) {
  if (!IsOpen()) return Result::Fail(Reason::NotOpen, kNotOpen);
  if (!Access()) return Result::Fail(Reason::NoAccess, kNoAccess);
  // Valid instrument addresses are 1 to 255.
  if (address < 1 || address > 255) return Result::Fail(L"not an instrument address");
  MAP& map = Std().net_.Map();
  if (map.IsPresent(address)) return Result::Fail(L"the address is in use");
  std::optional<Node> node;
  try {
    // The node is built before the pause, so an unknown model is refused without waiting for the
    // serial line.
    node.emplace(code);
  } catch (const InstrBadRef&) {
    return Result::Fail(L"not a model of the catalogue");
  }
  Result done = Paused("Adding an instrument", [&] {
    map.InsertNew(address, *node);
    return Result::Ok();
  });
  if (!done) return done;
  Std().modified_ = true;
  Emit(address, DocSignal::Added);
  return done;
}

Result VlxDoc::RemoveInstrument(int address) {
  if (!IsOpen()) return Result::Fail(Reason::NotOpen, kNotOpen);
  if (!Access()) return Result::Fail(Reason::NoAccess, kNoAccess);
  MAP& map = Std().net_.Map();
  if (!map.IsPresent(address)) return Result::Fail(kNoNode);
  Result done = Paused("Removing an instrument", [&] {
    map.ErasePresent(address);
    return Result::Ok();
  });
  if (!done) return done;
  Std().modified_ = true;
  Emit(address, DocSignal::Removed);
  return done;
}

Result VlxDoc::EditNode(int address, const Node& edited) {
  if (!IsOpen()) return Result::Fail(Reason::NotOpen, kNotOpen);
  if (!Access()) return Result::Fail(Reason::NoAccess, kNoAccess);
  if (NodeAt(address) == nullptr) return Result::Fail(kNoNode);
  // Only a node of the same model can replace the stored one, since the option lists follow the
  // model's parameters.
  if (NodeAt(address)->Code() != edited.Code()) return Result::Fail(L"the edited node is of another model");
  // What a load would refuse is never stored.
  try {
    CheckNodeRanges(address, edited);
  } catch (const std::out_of_range& e) {
    return Result::Fail(FromUtf8(e.what()));
  }
  Result done = Paused("Editing an instrument", [&] {
    // Looked up again: the jobs run during the pause may have changed the map.
    Node* node = NodeAt(address);
    if (node == nullptr) return Result::Fail(kNoNode);
    // Only the options, the option lists and the six next-due times are taken from `edited`; the
    // live node's other state is kept.
    node->SetOpt(edited.Opt());
    node->CopyOptionLists(edited);
    // The edited next due times; the link state and the alarms went on meanwhile.
    NodeSt& st = node->St();
    const NodeSt& from = edited.St();
    st.xn_.store(from.xn_.load());
    st.yn_.store(from.yn_.load());
    st.gn_.store(from.gn_.load());
    st.hn_.store(from.hn_.load());
    st.pn_.store(from.pn_.load());
    st.vn_.store(from.vn_.load());
    return Result::Ok();
  });
  if (!done) return done;
  Std().modified_ = true;
  Emit(address, DocSignal::Edited);
  return done;
}

Result VlxDoc::SaveNodeSettings(int address, const InstrParValues& set, const SettingsUi& ui) const {
  Node* node = NodeAt(address);
  if (node == nullptr) return Result::Fail(kNoNode);
  // SaveSettings reports its own failures, so this returns Ok whenever the node exists.
  SaveSettings(*node, address, set, ui);
  return Result::Ok();
}

std::optional<InstrParValues> VlxDoc::LoadNodeSettings(int address, const SettingsUi& ui) const {
  Node* node = NodeAt(address);
  // Nullopt covers a missing node, a cancelled dialog, a read error and a file of another model
  // alike.
  if (node == nullptr) return std::nullopt;
  InstrParValues set;
  if (!LoadSettings(*node, address, set, ui)) return std::nullopt;
  return set;
}

Result VlxDoc::PostNetworkCommand(std::function<void()> command) {
  if (!IsOpen()) return Result::Fail(Reason::NotOpen, kNotOpen);
  // A full command queue is reported as a busy line.
  if (!Std().net_.PostCommand(std::move(command))) return Result::Fail(Reason::LineBusy, L"the command queue is full");
  return Result::Ok();
}

Result VlxDoc::RequestReception(int address, bool settings) {
  return PostNetworkCommand(ReceptionCommand(address, settings));
}

Result VlxDoc::SendSettings(int address, InstrPars settings) {
  if (!IsOpen()) return Result::Fail(kNotOpen);
  if (!Access()) return Result::Fail(kNoAccess);
  return PostNetworkCommand(SendSettingsCommand(address, std::move(settings)));
}

// ---- Network options and switches.

NetOptions VlxDoc::NetworkOptions() const { return IsOpen() ? Std().net_.Options() : NetOptions{}; }

Result VlxDoc::SetNetworkOptions(const NetOptions& options) {
  if (!IsOpen()) return Result::Fail(Reason::NotOpen, kNotOpen);
  if (!Access()) return Result::Fail(Reason::NoAccess, kNoAccess);
  Result done = Paused("Changing the network options", [&] {
    Std().net_.SetOptions(options);
    return Result::Ok();
  });
  if (done) Std().modified_ = true;
  return done;
}

bool VlxDoc::RxEnabled() const { return IsOpen() && Std().net_.RxEn(); }

Result VlxDoc::ToggleRx() {
  if (!IsOpen()) return Result::Fail(Reason::NotOpen, kNotOpen);
  if (!Access()) return Result::Fail(Reason::NoAccess, kNoAccess);
  // Reception is switched without a pause.
  InstrNetOpt& net = Std().net_;
  const bool now = !net.RxEn();
  net.SetRxEn(now);
  Std().modified_ = true;
  Emit(0, DocSignal::RxSwitched);
  ActivityEntry(now ? L"Rx enable set to on" : L"Rx enable set to off");
  return Result::Ok();
}

bool VlxDoc::Troubleshooting() const { return IsOpen() && Std().net_.Troubleshoot(); }

Result VlxDoc::ToggleTroubleshoot() {
  if (!IsOpen()) return Result::Fail(Reason::NotOpen, kNotOpen);
  if (!Access()) return Result::Fail(Reason::NoAccess, kNoAccess);
  const bool now = Std().net_.ToggleTroubleshoot();
  // The text is framed by line feeds and goes both to the serial text (and so to the serial log)
  // and to the activity log.
  const std::wstring text = L"\n" + TimeStampText() + L" " +
                            (now ? L"Troubleshooting serial communication set to on"
                                 : L"Troubleshooting serial communication set to off") +
                            L"\n";
  SerialTroubleshootText(text);
  LogActivity(text);
  return Result::Ok();
}

void VlxDoc::TestTheAlarm() {
  if (!IsOpen()) return;
  TestAlarm(*run_->ctx_);
}

// ---- Language, fonts and formats.

int VlxDoc::Language() const { return IsOpen() ? static_cast<int>(Std().lng_) : CurrentLanguage(); }

Result VlxDoc::ChangeLanguage(int language) {
  if (!IsOpen()) return Result::Fail(Reason::NotOpen, kNotOpen);
  if (!Access()) return Result::Fail(Reason::NoAccess, kNoAccess);
  // The index must name one of the known languages.
  if (language < 0 || static_cast<std::size_t>(language) >= Languages().size())
    return Result::Fail(L"no such language");
  VlxDocIStd& s = Std();
  s.lng_ = static_cast<std::size_t>(language);
  s.modified_ = true;
  SetCurrentLanguage(language);
  Emit(0, DocSignal::Language);
  return Result::Ok();
}

ViewFont VlxDoc::Font(FontKind kind) const {
  if (!IsOpen()) return {};
  const VlxDocIMFC& m = *content_->pIMFC_;
  switch (kind) {
    case FontKind::Options: return {m.oLF_.v_, m.oRGB_.v_};
    case FontKind::Status: return {m.sLF_.v_, m.sRGB_.v_};
    case FontKind::Program: return {m.pLF_.v_, m.pRGB_.v_};
    // Graphic falls through to the graph options below the switch.
    case FontKind::Graphic: break;
  }
  const GraphOptions& g = content_->pIGph_->gO_;
  return {g.gLF_.v_, g.gRGB_.v_};
}

Result VlxDoc::SetFont(FontKind kind, const ViewFont& font) {
  if (!IsOpen()) return Result::Fail(Reason::NotOpen, kNotOpen);
  if (!Access()) return Result::Fail(Reason::NoAccess, kNoAccess);
  VlxDocIMFC& m = *content_->pIMFC_;
  GraphOptions& g = content_->pIGph_->gO_;
  // The Graphic case keeps this default signal.
  DocSignal signal = DocSignal::GraphicOption;
  switch (kind) {
    case FontKind::Options:
      m.oLF_.v_ = font.font_;
      m.oRGB_.v_ = font.colour_;
      signal = DocSignal::FontOptions;
      break;
    case FontKind::Status:
      m.sLF_.v_ = font.font_;
      m.sRGB_.v_ = font.colour_;
      signal = DocSignal::FontStatus;
      break;
    case FontKind::Program:
      m.pLF_.v_ = font.font_;
      m.pRGB_.v_ = font.colour_;
      signal = DocSignal::FontProgram;
      break;
    case FontKind::Graphic:
      g.gLF_.v_ = font.font_;
      g.gRGB_.v_ = font.colour_;
      break;
  }
  Std().modified_ = true;
  Emit(0, signal);
  return Result::Ok();
}

GraphOptions VlxDoc::Graph() const { return IsOpen() ? content_->pIGph_->gO_ : GraphOptions{}; }

Result VlxDoc::SetGraphOptions(const GraphOptions& options) {
  if (!IsOpen()) return Result::Fail(Reason::NotOpen, kNotOpen);
  if (!Access()) return Result::Fail(Reason::NoAccess, kNoAccess);
  content_->pIGph_->gO_ = options;
  Std().modified_ = true;
  Emit(0, DocSignal::GraphicOption);
  return Result::Ok();
}

int VlxDoc::RowsPerColumn() const { return IsOpen() ? Std().prgRows_.v_ : CI_Prg_Rows; }

Result VlxDoc::SetRowsPerColumn(int rows) {
  if (!IsOpen()) return Result::Fail(Reason::NotOpen, kNotOpen);
  if (!Access()) return Result::Fail(Reason::NoAccess, kNoAccess);
  if (rows < 1) return Result::Fail(L"rows per column must be 1 or more");
  Std().prgRows_.v_ = rows;
  Std().modified_ = true;
  Emit(0, DocSignal::RowsPerColumn);
  return Result::Ok();
}

bool VlxDoc::IntervalsAsDhms() const { return IsOpen() ? Std().tm_dhms_.v_ : CB_Time_As_ddhhmmss; }

Result VlxDoc::ToggleIntervalDisplay() {
  if (!IsOpen()) return Result::Fail(Reason::NotOpen, kNotOpen);
  if (!Access()) return Result::Fail(Reason::NoAccess, kNoAccess);
  Std().tm_dhms_.v_ = !Std().tm_dhms_.v_;
  Std().modified_ = true;
  // RowsPerColumn is emitted as well, so views that lay out by rows also redraw with the new
  // interval form.
  Emit(0, DocSignal::RowsPerColumn);
  Emit(0, DocSignal::IntervalDisplay);
  return Result::Ok();
}

bool VlxDoc::PlotUpdateDue(int address) {
  return IsOpen() && PlotUpdateStep(*run_->ctx_, address, NowSeconds());
}

std::vector<int> VlxDoc::GraphsAtOpen() const {
  std::vector<int> out;
  // Lists nodes that are both active and have `vr_` set, and none while reception is off.
  if (!IsOpen() || !Std().net_.RxEn()) return out;
  for (const auto& [address, node] : Std().net_.Map())
    if (node.Opt().act_ && node.Opt().vr_) out.push_back(address);
  return out;
}

// ---- Serial troubleshooting text.

void VlxDoc::SerialTroubleshootText(const std::wstring& text) {
  // The serial log gets the text even when no document is open or the text is empty; only the
  // in-memory lines need an open document.
  LogSerComm(text);
  if (!IsOpen() || text.empty()) return;
  const bool dropped = run_->serial_.Append(text);
  // Views told that lines wrapped have lost their oldest lines and must redraw from the start.
  Emit(0, dropped ? DocSignal::SerialTextWrapped : DocSignal::SerialTextGrew);
}

// Requires an open document, since run_ is dereferenced without a check.
const SerialText& VlxDoc::SerialLines() const { return run_->serial_; }

void VlxDoc::ClearSerialLines() {
  if (!IsOpen()) return;
  run_->serial_.Clear();
  // Clearing is signalled as growth, so views simply redraw the now-empty text.
  Emit(0, DocSignal::SerialTextGrew);
}

}  // namespace Velmara
