#pragma once
// The windowed program: its start-up in a fixed order, the main loop and the shutdown, the
// application's commands (help, About) and the views of the one network document. The
// document's life cycle (new, open, save, close, recent files) is DocController's; the
// document's own commands are in DocCommands.

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include <boost/signals2/connection.hpp>

#include "app/DocController.hpp"
#include "app/HelpLaunchers.hpp"
#include "app/ViewKinds.hpp"
#include "framework/CommandMap.hpp"
#include "framework/RecentFileList.hpp"
#include "http/RemoteStatus.hpp"
#include "views/ViewHost.hpp"

namespace Velmara {

class DocHost;
class MdiChildFrame;
class MdiMainFrame;
class Splash;

class TheApp : public CommandMap, public ViewHost {
 public:
  TheApp();
  ~TheApp() override;
  TheApp(const TheApp&) = delete;
  TheApp& operator=(const TheApp&) = delete;

  // Start-up after the logs are open: splash, resources, templates, main frame, the command
  // line (a file opens it; none makes a new document), the maximised window, the date
  // check. False ends the program; a message has told why where there is one to tell.
  bool InitInstance(const QStringList& arguments);
  // Closes what is still open and writes the stop line.
  void ExitInstance();

  MdiMainFrame& Frame() { return *frame_; }
  ViewKinds& Kinds() { return kinds_; }
  // The open document, or null.
  DocHost* Document() { return docs_.Document(); }
  const RecentFileList& Recent() const { return recent_; }
  // New, Open, Save, Save As, Close of the one document.
  DocController& Docs() { return docs_; }

  // The main window's close: never by the close box while a network is open; the exit
  // command closes the document first.
  bool MayCloseMainWindow(bool byWindowSystem);

  // A view of the open document and its frame (null without a document). The context goes
  // to the view (the instrument's address for a program window).
  MdiChildFrame* OpenView(ViewKind kind, const boost::any& context = {});
  // ViewHost: what the views open.
  MdiChildFrame* OpenProgramForm(int address) override;
  MdiChildFrame* OpenGraphicView(const GraphViewInfo& info) override;
  // Pane 0 of the main frame.
  void Message(const QString& text);
  // A refused command: the error beep, and the reason in the status line.
  void Refuse(const Result& result);
  // Every visible text again, after a language change.
  void SetAllText();
  // The help scripts beside the program.
  void InstrumentUserManual();
  void NorvaneMonitorHelp();
  // "Modify the alarm program" for the open document.
  void ModifyAlarm();
  // The question and the message box of the commands that hand a file to the desktop.
  OpenerDialogs Openers();

 private:
  void InstallCommands();
  void SetUpFrame();
  void RefreshChildPanes();
  void RefreshCaptions();
  void OnDocSignal(int address, int signal);
  void WakeForJobs();
  DocDialogs Dialogs();
  DocWindows Windows();
  void Adopt(DocHost& host, bool opened);
  void Discard(DocHost& host);

  ViewKinds kinds_;
  RecentFileList recent_;
  std::unique_ptr<MdiMainFrame> frame_;
  DocController docs_;
  boost::signals2::scoped_connection docSignal_;
  // Set by any thread that woke the loop for document jobs, cleared by the GUI thread
  // before it runs them; one queued wake-up at a time.
  std::shared_ptr<std::atomic<bool>> wakePending_;
  // After docs_: its snapshot publisher goes before the document does.
  RemoteStatus remote_;

  friend int RunWindowed(int argc, char** argv, const std::optional<std::string>& http,
                         const std::function<void(TheApp& app)>& started);
};

// The main loop of the windowed program; returns the exit code. http: the value of --http.
// `started` runs once the program has started, before the loop (a tool's own work).
int RunWindowed(int argc, char** argv, const std::optional<std::string>& http = std::nullopt,
                const std::function<void(TheApp& app)>& started = {});

}  // namespace Velmara
