/*
 * Runs the windowed program. RunWindowed sets up the Qt application, takes the single-instance
 * lock, opens the logs, starts the remote status server and calls InitInstance. InitInstance loads
 * the resources, builds the main frame and opens or creates the document. docs_ manages the
 * document through callbacks from Dialogs and Windows, making a DocHost with MakeHost and handing
 * it to Adopt or Discard. Other threads reach the GUI thread through WakeForJobs, and document
 * signals come back through OnDocSignal to refresh texts, panes and actions. ExitInstance stops
 * the server, closes the document and writes the stop line.
 */
#include "app/TheApp.hpp"

#include <QApplication>
#include <QEventLoop>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <thread>
#include <exception>

#include "app/AppDialogs.hpp"
#include "app/AppMenus.hpp"
#include "app/AppText.hpp"
#include "framework/CommandLine.hpp"
#include "app/DocCommands.hpp"
#include "app/DocHost.hpp"
#include "app/GraphicCommands.hpp"
#include "app/HelpLaunchers.hpp"
#include "app/HeadlessRunner.hpp"
#include "base/InstanceLock.hpp"
#include "base/LockedLog.hpp"
#include "base/ProgramFolder.hpp"
#include "base/TimeStamp.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/LoadXmlResources.hpp"
#include "framework/Beep.hpp"
#include "framework/MdiChildFrame.hpp"
#include "framework/FileDialogs.hpp"
#include "framework/FrameworkApp.hpp"
#include "framework/JobReceiver.hpp"
#include "framework/MdiMainFrame.hpp"
#include "views/StsView.hpp"
#include "framework/Modal.hpp"
#include "framework/PaneStatusBar.hpp"
#include "framework/PrintJob.hpp"
#include "framework/Splash.hpp"
#include "framework/StdCommands.hpp"
#include "framework/WaitCursor.hpp"
#include "network/Scripts.hpp"
#include "views/GphView.hpp"
#include "views/ViewFrame.hpp"

namespace Velmara {

namespace {

// The shortest time the splash stays up, passed to Splash.
constexpr std::chrono::milliseconds kSplashMinimum{2000};
// 1 May 2007, 17:20:00 UTC: a clock earlier than this is surely wrong.
constexpr std::time_t kEarliestPlausibleClock = 1178040000;

}  // namespace

// The wake flag starts false, so the first WakeForJobs posts a run.
TheApp::TheApp()
    : docs_(Dialogs(), Windows(), recent_), wakePending_(std::make_shared<std::atomic<bool>>(false)) {
  InstallCommands();
}

// Repeats ExitInstance's first two steps in the same order: the remote server stops before the
// document closes.
TheApp::~TheApp() {
  remote_.Stop();
  docs_.CloseNow();
}

bool TheApp::InitInstance(const QStringList& arguments) {
  const CommandLine line = CommandLine::Parse(arguments);

  recent_.Load();
  QPointer<Splash> splash;
  // The "nologo" switch skips the splash; processEvents lets it paint before the resources load.
  if (!line.Has(QStringLiteral("nologo"))) {
    splash = new Splash(ProgramPicture(), kSplashMinimum, 0, [this]() -> QWidget* { return frame_.get(); });
    splash->show();
    QApplication::processEvents();
  }

  // Resources load before any text is read, because the retranslation and program name below use
  // them. On failure the splash closes before the stop box is shown, and returning false makes
  // RunWindowed exit with 1.
  const std::wstring failure = LoadXmlResources(ResourceFolder(), false);
  if (!failure.empty()) {
    if (splash) splash->close();
    ShowMessage(nullptr, QString::fromStdWString(failure) + QString::fromStdString(ResourceSearchNote()),
                MessageIcon::Stop);
    return false;
  }

  kinds_.Retranslate();
  SetProgramName(AppText("CTW_Application_Name", "Norvane Monitor"));
  frame_ = std::make_unique<MdiMainFrame>();
  SetUpFrame();

  // With no file on the command line a new document is made. A failure to create or open ends
  // start-up with false.
  const QString file = line.File();
  if (file.isEmpty()) {
    if (!docs_.New()) return false;
  } else if (!docs_.Open(file)) {
    return false;
  }

  frame_->showMaximized();
  frame_->update();

  // A clock earlier than the constant only warns; start-up goes on.
  if (std::time(nullptr) < kEarliestPlausibleClock) {
    ShowMessage(frame_.get(), AppText("CTW_PLS_CHK_DATE", "Please check the computer's date"));
  }
  return true;
}

void TheApp::SetUpFrame() {
  MdiMainFrame& f = *frame_;
  f.SetApplicationTarget(this);
  f.SetRecentFiles(&recent_);
  f.SetTextProvider(DictionaryTexts());
  f.SetMainMenu(MainMenu());
  f.SetAccelerators(Accelerators());
  f.SetToolBar(Tools());
  f.SetPromptProvider(&CommandPrompt);
  // Every status window, "New Window" copies too: a double-clicked row opens that
  // instrument's program form.
  f.SetChildFactory([this](const DocTemplate& tmpl, FrameDocument& doc, QWidget* view) {
    if (auto* status = qobject_cast<StsView*>(view))
      QObject::connect(status, &StsView::ProgramFormWanted, status, [this](int address) { OpenProgramForm(address); });
    return new MdiChildFrame(tmpl, doc, view);
  });
  f.SetMessageTranslator(&TranslatedPrompt);
  f.SetCloseGuard([this](bool byWindowSystem) { return MayCloseMainWindow(byWindowSystem); });
  f.SetChildCloseGuard([this](MdiChildFrame& child) {
    // Closing the last view closes the document, after the document agrees.
    if (Document() == nullptr || frame_->ChildrenOf(child.Document()).size() > 1) return true;
    // The close is posted, not run here: the guard returns false so this child stays for now, and
    // docs_.Close() runs after the guard has returned.
    frame_->Poster().Post([this] { docs_.Close(); });
    return false;
  });
  f.SetDropHandler([this](const QString& path) { docs_.Open(path); });
  SetAllText();
}

// A close from the window system is refused while a document is open. A close the program asks for
// goes through docs_.Close(), whose answer decides.
bool TheApp::MayCloseMainWindow(bool byWindowSystem) {
  if (Document() == nullptr) return true;
  if (byWindowSystem) return false;
  return docs_.Close();
}

void TheApp::SetAllText() {
  kinds_.Retranslate();
  SetProgramName(AppText("CTW_Application_Name", "Norvane Monitor"));
  if (!frame_) return;
  const QString title = AppText("CTW_MAIN_FRAME_TITLE", "Norvane Monitor");
  DocHost* doc = Document();
  frame_->setWindowTitle(doc != nullptr ? title + QStringLiteral(" - ") + doc->Title() : title);
  frame_->SetIdleMessage(AppText("CTW_STB_READY", "Ready"));
  frame_->SetLockPaneTexts(AppText("CTW_STB_CAP", "CAP"), AppText("CTW_STB_NUM", "NUM"),
                           AppText("CTW_STB_SCRL", "SCRL"));
  frame_->SetTextProvider(DictionaryTexts());
  if (doc != nullptr) doc->SetUntitledName(kinds_.Get(ViewKind::Options).Strings().Get(DocString::FileNewName));
  RefreshCaptions();
  RefreshChildPanes();
}

void TheApp::RefreshCaptions() {
  DocHost* doc = Document();
  if (doc == nullptr) return;
  const std::wstring document = doc->Title().toStdWString();
  for (MdiChildFrame* child : frame_->ChildrenOf(*doc)) {
    const std::optional<ViewKind> kind = kinds_.KindOf(child->Template());
    // A graphic view titles its frame itself.
    if (!kind || *kind == ViewKind::Graphic) continue;
    std::wstring instrument;
    if (*kind == ViewKind::Program) {
      // A program view's context holds the instrument address as an int. Any other context, or an
      // address with no node, leaves the instrument name empty.
      const int* address = boost::any_cast<int>(&child->Context());
      const auto options = address != nullptr ? doc->Doc().NodeOptions(*address) : std::nullopt;
      if (options) instrument = options->nm_;
    }
    child->setWindowTitle(QString::fromStdWString(ViewTitle(*kind, document, instrument)));
  }
}

void TheApp::InstallCommands() {
  On(StdCmd::kFileNew, [this] { docs_.New(); });
  On(StdCmd::kFileOpen, [this] { docs_.OpenChosen(); });
  OnRange(StdCmd::kFirstRecentFile, StdCmd::kLastRecentFile, [this](int id) {
    docs_.OpenRecent(static_cast<std::size_t>(id - StdCmd::kFirstRecentFile));
  });
  On(StdCmd::kFilePrintSetup, [this] { PrintSetup(frame_.get()); });
  On(StdCmd::kAppAbout, [this] { ShowAbout(frame_.get()); });
  On(Cmd::kUserManuals, [this] { InstrumentUserManual(); });
  On(Cmd::kProgramHelp, [this] { NorvaneMonitorHelp(); });
  for (int id : {Cmd::kUserManuals, Cmd::kProgramHelp}) {
    OnUpdate(id, [id](CommandState& s) {
      s.text_ = MenuText(AppText(id == Cmd::kUserManuals ? "CTW_ID_INSTRUMENT_USER_MANUALS"
                                                           : "CTW_ID_PROGRAM_HELP"));
    });
  }
}

void TheApp::WakeForJobs() {
  // Any thread: one queued wake-up is enough for any number of jobs.
  if (wakePending_->exchange(true)) return;
  // exchange(true) returning true means a run is already queued, so at most one post waits at a
  // time. The flag is cleared before RunPending, so a job posted during the run queues a new
  // wake-up. Three threads waking together cause one post and one RunPending for all their jobs.
  frame_->Poster().Post([this] {
    wakePending_->store(false);
    // The document may have closed between the post and its run; the open check skips the run
    // then.
    if (DocHost* doc = Document(); doc != nullptr && doc->Doc().IsOpen()) doc->Doc().RunPending();
  });
}

// Wires a new document to the application: commands, the signal connection kept in docSignal_ for
// Discard, and the remote status. A new document shows only its options view. An opened one shows
// status and plot history, then tiling is posted so it runs after those windows exist.
void TheApp::Adopt(DocHost& host, bool opened) {
  host.SetViewHost(this);
  InstallDocCommands(*this, host);
  docSignal_ = host.Doc().Connect(
      [this](int address, DocSignal signal) { OnDocSignal(address, static_cast<int>(signal)); });
  remote_.Attach(host.Doc());
  SetAllText();
  if (!opened) {
    OpenView(ViewKind::Options);
    return;
  }
  OpenView(ViewKind::Status);
  OpenPlotHistory(*this);
  frame_->PostCommand(StdCmd::kWindowTile);
}

// Undoes Adopt. frame_ is checked because Discard can run while the frame is gone.
void TheApp::Discard(DocHost& host) {
  docSignal_.disconnect();
  remote_.Detach();
  if (frame_) {
    frame_->CloseViewsOf(host);
    frame_->SetMessage(QString());
  }
}

namespace {

std::unique_ptr<DocHost> MakeHost(TheApp& app, std::function<void()> wake) {
  VlxDoc::Setup setup;
  setup.wake_ = std::move(wake);
  // The scheduler's plot print, on the GUI thread's tick.
  // Not under a command waiting for the pause: the print runs after it returns.
  setup.printPlot_ = [&app](int address, std::time_t from, std::time_t to) {
    if (JobHold::Active())
      app.Frame().Poster().Post([&app, address, from, to] { PrintGraphic(app, address, from, to); });
    else
      PrintGraphic(app, address, from, to);
  };
  // While a command waits for the line to pause, the windows keep painting; what a person
  // types waits for the command to end, and posted commands, new windows and prints wait
  // for it to return (JobHold).
  setup.pauseHold_ = [] { return std::make_shared<JobHold>(); };
  // processEvents returns once the pending events are handled or upTo runs out, possibly at once.
  // The sleep of at most 20 ms then keeps a caller's waiting loop from spinning. With upTo of 500
  // ms it sleeps 20 ms; with 5 ms it sleeps 5.
  setup.pauseWait_ = [](std::chrono::milliseconds upTo) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, static_cast<int>(upTo.count()));
    std::this_thread::sleep_for(std::min(upTo, std::chrono::milliseconds(20)));
  };
  return std::make_unique<DocHost>(std::move(setup));
}

}  // namespace

// Each callback reads frame_ when called, not when built, so a box shown before the frame exists
// has no parent.
DocDialogs TheApp::Dialogs() {
  DocDialogs d;
  d.chooseFile_ = [this](const FileRequest& request) { return ChooseFile(frame_.get(), request); };
  d.askSave_ = [this](const QString& question) {
    return ShowMessage(frame_.get(), question, MessageIcon::Question, MessageButtons::YesNoCancel);
  };
  d.errorBox_ = [this](const QString& text) { ShowMessage(frame_.get(), text, MessageIcon::Stop); };
  d.status_ = [this](const QString& text) { Message(text); };
  d.beep_ = [](BeepKind kind) { Beep(kind); };
  return d;
}

DocWindows TheApp::Windows() {
  DocWindows w;
  // Every host made here gets a wake-up that goes through WakeForJobs.
  w.make_ = [this] { return MakeHost(*this, [this] { WakeForJobs(); }); };
  w.adopt_ = [this](DocHost& host, bool opened) { Adopt(host, opened); };
  w.discard_ = [this](DocHost& host) { Discard(host); };
  w.changed_ = [this] { SetAllText(); };
  w.recentChanged_ = [this] { recent_.Save(); };
  w.filters_ = [this] { return kinds_.FileFilters(); };
  // The first extension before ';' in the Options kind's filter string: "x;y" gives "x".
  w.extension_ = [this] {
    return kinds_.Get(ViewKind::Options).Strings().Get(DocString::FilterExt).section(QLatin1Char(';'), 0, 0);
  };
  return w;
}

MdiChildFrame* TheApp::OpenView(ViewKind kind, const boost::any& context) {
  DocHost* doc = Document();
  if (doc == nullptr) return nullptr;
  if (JobHold::Active()) {
    // A command is waiting for the line to pause: the window opens after it returns.
    frame_->Poster().Post([this, kind, context] { OpenView(kind, context); });
    return nullptr;
  }
  MdiChildFrame* frame = frame_->OpenView(kinds_.Get(kind), *doc, context);
  RefreshCaptions();
  RefreshChildPanes();
  return frame;
}

// Opens nothing unless the document is open and has a node at the address. The address becomes the
// view's context, which RefreshCaptions reads back.
MdiChildFrame* TheApp::OpenProgramForm(int address) {
  DocHost* doc = Document();
  if (doc == nullptr || !doc->Doc().IsOpen() || !doc->Doc().HasNode(address)) return nullptr;
  return OpenView(ViewKind::Program, address);
}

MdiChildFrame* TheApp::OpenGraphicView(const GraphViewInfo& info) {
  GphView* view = NewGraphic(*this, info);
  return view != nullptr ? FrameOf(view) : nullptr;
}

void TheApp::Message(const QString& text) {
  if (frame_) frame_->SetMessage(text);
}

// Success does nothing; a failure beeps and shows its reason on the status bar.
void TheApp::Refuse(const Result& result) {
  if (result) return;
  Beep(BeepKind::Error);
  Message(ReasonText(result));
}

// Panes 1 and 2 of every child's status bar take the receiver and log texts. FramePanesOf gets
// null when no document is open.
void TheApp::RefreshChildPanes() {
  if (!frame_) return;
  const FramePanes panes = FramePanesOf(Document() != nullptr ? &Document()->Doc() : nullptr);
  const QString rx = QString::fromStdWString(panes.rx_);
  const QString log = QString::fromStdWString(panes.log_);
  for (MdiChildFrame* child : frame_->Children()) {
    child->Status().SetPaneText(1, rx);
    child->Status().SetPaneText(2, log);
  }
}

void TheApp::OnDocSignal(int /*address*/, int signal) {
  // Check marks and texts follow what the signal changed, once however many arrive.
  frame_->ScheduleActionUpdate();
  // Language redoes every text, and RxSwitched and the two logins redo the panes. Any other signal
  // only updates the actions.
  switch (static_cast<DocSignal>(signal)) {
    case DocSignal::Language:
      SetAllText();
      break;
    case DocSignal::RxSwitched:
    case DocSignal::UserLogin:
    case DocSignal::SupervisorLogin:
      RefreshChildPanes();
      break;
    default:
      break;
  }
}

namespace {

// An unset PATH gives an empty search path.
std::string SearchPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "";
}

}  // namespace

OpenerDialogs TheApp::Openers() {
  OpenerDialogs ui;
  ui.confirm_ = [this](const QString& question) {
    return ShowMessage(frame_.get(), question, MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes;
  };
  ui.box_ = [this](const QString& text) {
    Beep(BeepKind::Error);
    ShowMessage(frame_.get(), text, MessageIcon::Stop);
  };
  return ui;
}

void TheApp::InstrumentUserManual() { RunHelp(Cmd::kUserManuals, DataFolder(), SearchPath(), Openers()); }

void TheApp::NorvaneMonitorHelp() { RunHelp(Cmd::kProgramHelp, DataFolder(), SearchPath(), Openers()); }

// AlarmEditorCommand picks the editor from whether stdin is a terminal and from VISUAL and EDITOR.
// The script lives in the document's folder and the example under DataFolder()/Scripts.
void TheApp::ModifyAlarm() {
  DocHost* doc = Document();
  if (doc == nullptr) return;
  ModifyTheAlarm(doc->Doc().Folder(), DataFolder() / "Scripts" / kAlarmScript,
                 AlarmEditorCommand(::isatty(STDIN_FILENO) == 1, std::getenv("VISUAL"), std::getenv("EDITOR")),
                 SearchPath(), Openers());
}

// The server stops before the document closes, and the frame is destroyed before the stop line is
// written. The logs are flushed last.
void TheApp::ExitInstance() {
  remote_.Stop();
  docs_.CloseNow();
  frame_.reset();
  ActivityLog() << "\n" << TimeStampText() << " Application stop in TheApp::ExitInstance()\n";
  FlushProcessLogs();
}

namespace {

// Nobody at the keyboard (scripts, tests): messages go to stderr and dialogs are cancelled.
void AnswerUnattended() {
  // A message box prints its text, then answers with its default button, or Ok when it has none.
  // Every other dialog is rejected.
  SetModalResponder([](QDialog& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
      std::fprintf(stderr, "norvane-monitor: %s\n", box->text().toLocal8Bit().constData());
      return static_cast<int>(box->defaultButton() != nullptr ? box->standardButton(box->defaultButton())
                                                              : QMessageBox::Ok);
    }
    return static_cast<int>(QDialog::Rejected);
  });
  // File choosers answer with an empty path, the same as a cancelled choice.
  SetFileResponder([](const FileRequest&) { return QString(); });
}

}  // namespace

int RunWindowed(int argc, char** argv, const std::optional<std::string>& http,
                const std::function<void(TheApp& app)>& started) {
  FrameworkApp qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("norvane-monitor"));
  // Every window's picture, and the desktop file the window manager matches the program to.
  QApplication::setWindowIcon(ProgramIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("example.norvane.Monitor"));
  // Each beep its own sound of the desktop's theme; the bell where there is none.
  SetBeepPlayer(DesktopSoundPlayer());
  if (qEnvironmentVariableIsSet("NORVANE_UNATTENDED")) AnswerUnattended();

  InstanceLock lock;
  std::string why;
  // The lock is taken before OpenProgramLogs, so a second instance exits with 1 without writing to
  // the logs.
  switch (lock.Take(InstanceLock::DefaultPath(), why)) {
    case InstanceLock::Result::Taken:
      break;
    case InstanceLock::Result::HeldByAnother:
      ShowMessage(nullptr, QStringLiteral("Another instance of the application is already running."),
                  MessageIcon::Stop);
      return 1;
    case InstanceLock::Result::Failed:
      ShowMessage(nullptr, QStringLiteral("Cannot take the single-instance lock: ") + QString::fromStdString(why),
                  MessageIcon::Stop);
      return 1;
  }

  OpenProgramLogs();
  QStringList arguments = QApplication::arguments();
  // Drops the program name so CommandLine sees only the arguments.
  arguments.removeFirst();
  TheApp app;
  // The remote server starts before InitInstance, so a failure ends with 1 before any window
  // opens.
  if (!app.remote_.Start(http, why)) {
    ShowMessage(nullptr, QStringLiteral("Cannot serve the remote status: ") + QString::fromStdString(why),
                MessageIcon::Stop);
    FlushProcessLogs();
    return 1;
  }
  if (!app.InitInstance(arguments)) {
    FlushProcessLogs();
    return 1;
  }
  // started runs once, after start-up succeeds and before the event loop.
  if (started) started(app);
  // Every event is dispatched under the guard (FrameworkApp::notify), which logs a
  // handler's exception, beeps and goes on: none reaches the loop itself.
  const int code = QApplication::exec();
  // ExitInstance runs after the event loop returns, and the loop's code becomes the exit code.
  app.ExitInstance();
  return code;
}

}  // namespace Velmara
