#pragma once
// The open network document: its life cycle, its worker threads, its change signal, the
// jobs the threads post to the GUI thread, and the commands that need no dialog.

#include <boost/signals2/signal.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/ImmScoped.hpp"
#include "base/Result.hpp"
#include "document/CommPause.hpp"
#include "document/LegacyNotifier.hpp"
#include "document/SerialText.hpp"
#include "document/VlxDocF.hpp"
#include "network/CommContext.hpp"
#include "network/CommThreads.hpp"
#include "network/DocSignal.hpp"
#include "serial/ThreadSafePriorityQueue.hpp"

namespace Velmara {

// The reason a change of the network is refused when the communication thread did not
// pause in time. Not a dictionary token yet: the windows translate it themselves.
inline constexpr const wchar_t* kLineBusyText = L"the serial line is busy; try again";

class VlxDoc {
 public:
  using ChangeSignal = boost::signals2::signal<void(int address, DocSignal signal)>;

  struct Setup {
    // Called on any thread after a job was queued: the GUI loop should call RunPending().
    // Set once, before the document opens.
    std::function<void()> wake_;
    PauseTimes pause_;
    // The GUI loop's event processing while a pause waits (see PauseWait); empty: sleep.
    PauseWait pauseWait_;
    std::chrono::milliseconds tick_{1000};  // the redraw thread's period
    CommSetup comm_;                        // the watchdog's and executor's timing and port
    // Messages of the legacy reader; without one they go to the error log.
    LegacyNotifier* notify_ = nullptr;
  };

  static constexpr std::size_t kUiQueueSize = 10000;

  VlxDoc();
  explicit VlxDoc(Setup setup);
  // Closes an open document without the access check.
  ~VlxDoc();
  VlxDoc(const VlxDoc&) = delete;
  VlxDoc& operator=(const VlxDoc&) = delete;

  // Life cycle; all on the GUI thread. New and open refuse, without a word, while any
  // document of the process is open. A failed open leaves no document.
  bool OnNewDocument();
  bool OnOpenDocument(const std::wstring& path);
  // Refused (kLineBusyText) when the communication does not pause in time.
  Result OnSaveDocument(const std::wstring& path);
  // The user's close: refused (false) while periodic reception is on and the access check
  // fails.
  bool OnCloseDocument();
  // Closes unconditionally (the system asks the program to end).
  void CloseNow();
  bool IsOpen() const;
  static bool AnyOpen();

  std::wstring PathName() const;
  // The path's folder; "." for a document never saved. Any thread.
  std::filesystem::path Folder() const;

  // The stored content and the run-time part; the document must be open.
  VlxDocF& Content();
  const VlxDocF& Content() const;
  CommFlags& Flags();
  // What the threads get; valid while the document is open.
  const CommContext& Context() const;

  // The change signal; emitted on the GUI thread only.
  boost::signals2::connection Connect(const ChangeSignal::slot_type& slot);
  void Emit(int address, DocSignal signal);
  // GUI thread: queues a job for a later RunPending() and wakes the loop. False when
  // dropped. The document's threads post through Context().conn_.post_.
  bool Post(CommCommand job);
  // GUI thread: runs every pending job; true when one ran.
  bool RunPending();

  // Rights of the person at the keyboard.
  bool Access() const;
  bool SupervisorRights() const;

  // Commands without a dialog. Each returns false, changing nothing, when refused (no
  // access, bad argument); the network changes run with the communication paused.
  Result AddInstrument(int address, const std::wstring& code);
  Result RemoveInstrument(int address);
  bool ToggleRx();
  // The new state is read with Content().pIStd_->net_.Troubleshoot().
  bool ToggleTroubleshoot();
  void TestTheAlarm();
  bool ChangeLanguage(int language);

  // GUI thread: a troubleshooting text for the serial log and the ring (signal 26 or 27).
  void SerialTroubleshootText(const std::wstring& text);
  const SerialText& SerialLines() const;

 private:
  struct Run;

  bool Claim();
  void Release();
  // Claims the one-document slot, lets load() fill a fresh content (false: nothing is
  // opened), then installs it and starts the threads; a failure gives the slot back.
  template <class Load>
  bool OpenWith(Load&& load);
  void Start();
  void Stop();
  void SetPath(const std::wstring& path);
  // Runs `change` with the communication paused; when the pause cannot be taken the
  // change does not run: an error-log entry names `what` and the result is kLineBusyText.
  template <class Change>
  Result Paused(const char* what, Change&& change);

  // The document's path; shared with the threads, which ask for the folder.
  class PathBox {
   public:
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

  Setup setup_;
  ChangeSignal signal_;
  std::shared_ptr<PathBox> path_;
  // Shared with the communication threads (through their context): an executor the
  // watchdog gave up on may still walk the network after the document closed.
  std::shared_ptr<VlxDocF> content_;
  ImmScoped<Run> run_;
};

}  // namespace Velmara
