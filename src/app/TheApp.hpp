#pragma once
// The windowed program: its start-up in a fixed order, the application's commands (new,
// open, recent files, help, About), the one open network document and its views, and the
// shutdown. The document's own commands are in DocCommands.

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include <boost/signals2/connection.hpp>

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
  DocHost* Document() { return doc_.get(); }
  const RecentFileList& Recent() const { return recent_; }

  // Life cycle of the one document. Each reports to the user itself.
  bool NewDocument();
  bool OpenDocument(const QString& path);
  bool SaveDocument();
  bool SaveDocumentAs();
  // False when the document stays open (periodic reception on and no access, or the person
  // cancelled the save question).
  bool CloseDocument();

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
  void NotAvailableYet();
  // Every visible text again, after a language change.
  void SetAllText();
  // The help scripts beside the program.
  void InstrumentUserManual();
  void NorvaneMonitorHelp();

 private:
  void InstallCommands();
  void SetUpFrame();
  void RefreshChildPanes();
  void RefreshCaptions();
  void OnDocSignal(int address, int signal);
  void WakeForJobs();
  bool Adopt(std::unique_ptr<DocHost> host);
  // A path named .vlxd or .vlx; anything else is refused with the error beep and a message.
  bool AcceptDocumentName(const QString& path);
  // Saves the open document there, under the wait cursor; beeps, and says why it failed.
  bool SaveTo(const QString& path);
  void Discard();

  ViewKinds kinds_;
  RecentFileList recent_;
  std::unique_ptr<MdiMainFrame> frame_;
  std::unique_ptr<DocHost> doc_;
  boost::signals2::scoped_connection docSignal_;
  // Set by any thread that woke the loop for document jobs, cleared by the GUI thread
  // before it runs them; one queued wake-up at a time.
  std::shared_ptr<std::atomic<bool>> wakePending_;
  // After doc_: its snapshot publisher goes before the document does.
  RemoteStatus remote_;

  friend int RunWindowed(int argc, char** argv, const std::optional<std::string>& http,
                         const std::function<void(TheApp& app)>& started);
};

// The main loop of the windowed program; returns the exit code. http: the value of --http.
// `started` runs once the program has started, before the loop (a tool's own work).
int RunWindowed(int argc, char** argv, const std::optional<std::string>& http = std::nullopt,
                const std::function<void(TheApp& app)>& started = {});

}  // namespace Velmara
