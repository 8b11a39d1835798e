#pragma once
// The open network document: its life cycle, its worker threads, its change signal, the
// jobs the threads post to the GUI thread, and every command and query the windows use.
//
// Threads: everything here runs on the GUI thread, except where a member says "any
// thread". Commands that change the network take the pause first (the communication
// thread stops between two steps); when the pause cannot be taken in time they change
// nothing and return kLineBusyText. Each command checks the rights it needs, marks the
// document modified and emits its change signal in one place, so a window only asks and
// then redraws on the signal.
//
// Change signals (address 0: the whole document):
//   Tick                      redraw thread, about once a second
//   RxOk..RhKo                results of the communication thread, per node
//   PlotPrinted, PlotUpdate   the tick's plot tasks
//   Edited, Added, Removed    EditNode, AddInstrument, RemoveInstrument (node address)
//   Language                  ChangeLanguage
//   RxSwitched                ToggleRx
//   UserLogin, SupervisorLogin LogIn, LogOut
//   FontOptions, FontStatus, FontProgram   SetFont of the three views
//   GraphicOption             SetFont(Graphic), SetGraphOptions
//   RowsPerColumn             SetRowsPerColumn; ToggleIntervalDisplay (then IntervalDisplay)
//   SerialTextGrew/Wrapped    a troubleshooting text reached SerialLines()

#include <boost/signals2/signal.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/ImmScoped.hpp"
#include "base/Result.hpp"
#include "base/ThreadSafePriorityQueue.hpp"
#include "document/CommPause.hpp"
#include "document/GraphOptions.hpp"
#include "document/LegacyNotifier.hpp"
#include "document/SerialText.hpp"
#include "document/SettingsFile.hpp"
#include "document/VlxDocF.hpp"
#include "network/CommContext.hpp"
#include "network/CommThreads.hpp"
#include "network/DocSignal.hpp"
#include "network/InstrNetOpt.hpp"
#include "network/Scripts.hpp"

namespace Velmara {

// The reason a change of the network is refused when the communication thread did not
// pause in time. Not a dictionary token yet: the windows translate it themselves.
inline constexpr const wchar_t* kLineBusyText = L"the serial line is busy; try again";

// The two people a document knows: the user guards changes, the supervisor the advanced
// parts of instrument editing.
enum class Role { User, Supervisor };

// The views whose font the document stores.
enum class FontKind { Options, Status, Program, Graphic };

// A font with its text colour (0x00BBGGRR).
struct ViewFont {
  LOGFONTW font_;
  unsigned long colour_ = 0;
  bool operator==(const ViewFont&) const = default;
};

class VlxDoc {
 public:
  using ChangeSignal = boost::signals2::signal<void(int address, DocSignal signal)>;

  struct Setup {
    // Called on any thread after a job was queued: the GUI loop should call RunPending().
    std::function<void()> wake_;
    PauseTimes pause_;
    // The GUI loop's event processing while a pause waits (see PauseWait); empty: sleep.
    PauseWait pauseWait_;
    // Held for the whole wait of a pause (see PauseHold); empty: nothing is held.
    PauseHold pauseHold_;
    std::chrono::milliseconds tick_{1000};  // the redraw thread's period
    CommSetup comm_;                        // the watchdog's and executor's timing and port
    // Messages of the legacy reader; without one they go to the error log.
    LegacyNotifier* notify_ = nullptr;
    // GUI thread, on the tick: print a node's plot over [from, to]; empty: no printing.
    std::function<void(int address, std::time_t from, std::time_t to)> printPlot_;
    // GUI thread: told of every alarm before its script starts (the headless program
    // prints it). `sendAlarm_` replaces the script run (tests); empty: alarm.bat.
    std::function<void(const AlarmCall& call)> alarmSeen_;
    std::function<void(const AlarmCall& call)> sendAlarm_;
  };

  static constexpr std::size_t kUiQueueSize = 10000;

  VlxDoc();
  explicit VlxDoc(Setup setup);
  // Closes an open document without the access check.
  ~VlxDoc();
  VlxDoc(const VlxDoc&) = delete;
  VlxDoc& operator=(const VlxDoc&) = delete;

  // ---- Life cycle. New and open refuse while any document of the process is open; a
  // failed open leaves no document and says why (also in the error log).
  Result OnNewDocument();
  Result OnOpenDocument(const std::wstring& path);
  Result OnSaveDocument(const std::wstring& path);
  // Whether the user may close the document: not while periodic reception is on and the
  // access check fails (kNoAccess).
  Result MayClose() const;
  // The user's close: refused when MayClose() refuses.
  Result OnCloseDocument();
  // Closes unconditionally (the system asks the program to end).
  void CloseNow();
  bool IsOpen() const;
  static bool AnyOpen();
  bool Modified() const;

  std::wstring PathName() const;
  // The path's folder; "." for a document never saved. Any thread.
  std::filesystem::path Folder() const;

  // ---- Change signal and jobs.
  boost::signals2::connection Connect(const ChangeSignal::slot_type& slot);
  void Emit(int address, DocSignal signal);
  // Queues a job for a later RunPending() and wakes the loop; false when dropped. Any
  // thread while the document is open.
  bool Post(CommCommand job);
  // Runs every pending job; true when one ran.
  bool RunPending();
  // Runs at most atMost pending jobs, so that a loop whose jobs keep coming still gets back
  // to its other events; true when jobs are left.
  bool RunPending(std::size_t atMost);
  // The communication is paused (a command is changing the network).
  bool Paused() const;
  // The communication side is working or has instrument operations queued (false when
  // closed): who waits for what the line brings waits until this clears.
  bool Busy() const;

  // ---- Rights and logins; logging in is per open document and never stored.
  bool Access() const;
  bool SupervisorRights() const;
  bool LoggedIn(Role role) const;
  // Whether logging in needs a typed password (the stored one is not empty).
  bool NeedsPassword(Role role) const;
  // Compares the typed text with the stored password (exact); the flag takes the result.
  // Emits UserLogin or SupervisorLogin in every case.
  Result LogIn(Role role, const std::wstring& typed);
  void LogOut(Role role);
  // Needs no access. Succeeds when `old` equals the stored password and `fresh` equals
  // `confirm`; the document is marked modified in every case.
  Result ChangePassword(Role role, const std::wstring& old, const std::wstring& fresh,
                        const std::wstring& confirm);

  // ---- Nodes (queries need the document open; a missing address gives nothing).
  std::vector<int> Addresses() const;
  bool HasNode(int address) const;
  // A copy for a dialog to edit and give back to EditNode().
  std::optional<Node> NodeCopy(int address) const;
  // Read-only view for drawing; valid until the next command or job. Null when absent.
  const Node* FindNode(int address) const;
  std::optional<NodeOpt> NodeOptions(int address) const;
  std::optional<InstrLink> LinkState(int address) const;
  // One value per parameter of the model; empty holders until received.
  std::optional<InstrPars> LatestValues(int address) const;

  // Access. Adds a node of that model with default options (signal Added).
  Result AddInstrument(int address, const std::wstring& code);
  // Access. Signal Removed.
  Result RemoveInstrument(int address);
  // Access. Takes the options, the next due times and the five display lists of `edited`
  // (same model); the link state, alarms and values stay. Intervals or due times a load
  // would refuse are refused. Signal Edited.
  Result EditNode(int address, const Node& edited);
  // Settings files of one instrument; the file dialog and the error box come from the
  // caller (settings-file dialogs are never opened by the document).
  Result SaveNodeSettings(int address, const InstrParValues& set, const SettingsUi& ui) const;
  std::optional<InstrParValues> LoadNodeSettings(int address, const SettingsUi& ui) const;
  // Queues a reception of the instrument's readings or its settings for the communication
  // thread (no rights needed); the result comes as RxOk/RxKo or RyOk/RyKo.
  Result RequestReception(int address, bool settings);
  // Access. Queues sending the settings (the model's settings order) to the instrument;
  // the result comes as TyOk or TyKo.
  Result SendSettings(int address, InstrPars settings);

  // ---- Network options and switches.
  NetOptions NetworkOptions() const;
  // Access. Replaces the stored options as a whole (the Global Options dialog).
  Result SetNetworkOptions(const NetOptions& options);
  bool RxEnabled() const;
  // Access. Signal RxSwitched; activity log "Rx enable set to on/off".
  Result ToggleRx();
  bool Troubleshooting() const;
  // Access. Writes the switch's line to the serial log, SerialLines() and the activity log.
  Result ToggleTroubleshoot();
  void TestTheAlarm();

  // ---- Language, fonts and formats.
  int Language() const;
  // Access. Stores and applies the language (signal Language).
  Result ChangeLanguage(int language);
  ViewFont Font(FontKind kind) const;
  // Access. Signals FontOptions, FontStatus, FontProgram or GraphicOption.
  Result SetFont(FontKind kind, const ViewFont& font);
  GraphOptions Graph() const;
  // Access. The graphic font, number and date formats, date angle, alignment, spacing
  // and line thickness together (signal GraphicOption).
  Result SetGraphOptions(const GraphOptions& options);
  int RowsPerColumn() const;
  // Access. 1 or more (signal RowsPerColumn).
  Result SetRowsPerColumn(int rows);
  bool IntervalsAsDhms() const;
  // Access. Signals RowsPerColumn then IntervalDisplay.
  Result ToggleIntervalDisplay();

  // ---- Graphic views: on a tick, a periodic view asks whether its update is due (the
  // document then emits PlotUpdate with address 0).
  bool PlotUpdateDue(int address);
  // The instruments whose plot history opens with the document: with periodic reception
  // on, every active one whose plot update is on, in address order; else none.
  std::vector<int> GraphsAtOpen() const;

  // ---- Serial troubleshooting text: a text for the serial log and the ring (signal
  // SerialTextWrapped or SerialTextGrew).
  void SerialTroubleshootText(const std::wstring& text);
  const SerialText& SerialLines() const;
  // Empties the ring (signal SerialTextGrew, address 0); the serial log keeps its lines.
  void ClearSerialLines();

 private:
  struct Run;
  class PathBox;
  // The document layer's tests reach the threads' context and the raw command queue.
  friend struct VlxDocInside;

  // What the document's threads get; valid while the document is open.
  const CommContext& Context() const;
  // Queues an instrument operation for the communication thread.
  Result PostNetworkCommand(std::function<void()> command);

  bool Claim();
  void Release();
  template <class Load>
  Result OpenWith(Load&& load);
  void Start();
  void Stop();
  void SetPath(const std::wstring& path);
  template <class Change>
  Result Paused(const char* what, Change&& change);
  VlxDocIStd& Std() const;
  Node* NodeAt(int address) const;

  Setup setup_;
  ChangeSignal signal_;
  std::shared_ptr<PathBox> path_;
  // Shared with the communication threads (through their context): an executor the
  // watchdog gave up on may still walk the network after the document closed.
  std::shared_ptr<VlxDocF> content_;
  ImmScoped<Run> run_;
};

}  // namespace Velmara
