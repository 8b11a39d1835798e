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

#include <algorithm>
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
#include "base/LoopError.hpp"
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
#include "framework/Modal.hpp"
#include "framework/PaneStatusBar.hpp"
#include "framework/PrintJob.hpp"
#include "framework/Splash.hpp"
#include "framework/StdCommands.hpp"
#include "framework/WaitCursor.hpp"
#include "views/GphView.hpp"
#include "views/ViewFrame.hpp"

namespace Velmara {

namespace {

constexpr std::chrono::milliseconds kSplashMinimum{2000};
// 1 May 2007, 17:20:00 UTC: a clock earlier than this is surely wrong.
constexpr std::time_t kEarliestPlausibleClock = 1178040000;

bool IsDocumentName(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix == QLatin1String("vlxd") || suffix == QLatin1String("vlx");
}

}  // namespace

TheApp::TheApp() : wakePending_(std::make_shared<std::atomic<bool>>(false)) { InstallCommands(); }

TheApp::~TheApp() {
  remote_.Stop();
  if (doc_) {
    frame_->CloseViewsOf(*doc_);
    doc_->Doc().CloseNow();
  }
}

bool TheApp::InitInstance(const QStringList& arguments) {
  const CommandLine line = CommandLine::Parse(arguments);

  recent_.Load();
  QPointer<Splash> splash;
  if (!line.Has(QStringLiteral("nologo"))) {
    splash = new Splash(ProgramPicture(), kSplashMinimum, 0, [this]() -> QWidget* { return frame_.get(); });
    splash->show();
    QApplication::processEvents();
  }

  const std::wstring failure = LoadXmlResources(ResourceFolder(), false);
  if (!failure.empty()) {
    if (splash) splash->close();
    ShowMessage(nullptr, QString::fromStdWString(failure) + QString::fromStdString(ResourceSearchNote()),
                MessageIcon::Stop);
    return false;
  }

  kinds_.Retranslate();
  QApplication::setApplicationDisplayName(AppText("CTW_Application_Name", "Norvane Monitor"));
  frame_ = std::make_unique<MdiMainFrame>();
  SetUpFrame();

  const QString file = line.File();
  if (file.isEmpty()) {
    if (!NewDocument()) return false;
  } else if (!OpenDocument(file)) {
    return false;
  }

  frame_->showMaximized();
  frame_->update();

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
  f.SetMessageTranslator(&TranslatedPrompt);
  f.SetCloseGuard([this](bool byWindowSystem) { return MayCloseMainWindow(byWindowSystem); });
  f.SetChildCloseGuard([this](MdiChildFrame& child) {
    // Closing the last view closes the document, after the document agrees.
    if (!doc_ || frame_->ChildrenOf(child.Document()).size() > 1) return true;
    frame_->Poster().Post([this] { CloseDocument(); });
    return false;
  });
  f.SetDropHandler([this](const QString& path) { OpenDocument(path); });
  SetAllText();
}

bool TheApp::MayCloseMainWindow(bool byWindowSystem) {
  if (!doc_) return true;
  if (byWindowSystem) return false;
  return CloseDocument();
}

void TheApp::SetAllText() {
  kinds_.Retranslate();
  QApplication::setApplicationDisplayName(AppText("CTW_Application_Name", "Norvane Monitor"));
  if (!frame_) return;
  const QString title = AppText("CTW_MAIN_FRAME_TITLE", "Norvane Monitor");
  frame_->setWindowTitle(doc_ ? title + QStringLiteral(" - ") + doc_->Title() : title);
  frame_->SetIdleMessage(AppText("CTW_STB_READY", "Ready"));
  frame_->Status().SetPaneText(1, AppText("CTW_STB_CAP", "CAP"));
  frame_->Status().SetPaneText(2, AppText("CTW_STB_NUM", "NUM"));
  frame_->Status().SetPaneText(3, AppText("CTW_STB_SCRL", "SCRL"));
  frame_->SetTextProvider(DictionaryTexts());
  if (doc_) doc_->SetUntitledName(kinds_.Get(ViewKind::Options).Strings().Get(DocString::FileNewName));
  RefreshCaptions();
  RefreshChildPanes();
}

void TheApp::RefreshCaptions() {
  if (!doc_) return;
  const std::wstring document = doc_->Title().toStdWString();
  for (MdiChildFrame* child : frame_->ChildrenOf(*doc_)) {
    const std::optional<ViewKind> kind = kinds_.KindOf(child->Template());
    // A graphic view titles its frame itself.
    if (!kind || *kind == ViewKind::Graphic) continue;
    std::wstring instrument;
    if (*kind == ViewKind::Program) {
      const int* address = boost::any_cast<int>(&child->Context());
      const auto options = address != nullptr ? doc_->Doc().NodeOptions(*address) : std::nullopt;
      if (options) instrument = options->nm_;
    }
    child->setWindowTitle(QString::fromStdWString(ViewTitle(*kind, document, instrument)));
  }
}

void TheApp::InstallCommands() {
  On(StdCmd::kFileNew, [this] { NewDocument(); });
  On(StdCmd::kFileOpen, [this] {
    FileRequest request;
    request.mode_ = FileRequest::Mode::Open;
    request.title_ = AppText("CTW_ID_FILE_OPEN", "Open").remove(QLatin1Char('&')).section('\t', 0, 0);
    request.filters_ = kinds_.FileFilters();
    const QString path = ChooseFile(frame_.get(), request);
    if (!path.isEmpty()) OpenDocument(path);
  });
  OnRange(StdCmd::kFirstRecentFile, StdCmd::kLastRecentFile, [this](int id) {
    const auto index = static_cast<std::size_t>(id - StdCmd::kFirstRecentFile);
    if (index < recent_.Paths().size()) OpenDocument(recent_.Paths()[index]);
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
  frame_->Poster().Post([this] {
    wakePending_->store(false);
    if (doc_ && doc_->Doc().IsOpen()) doc_->Doc().RunPending();
  });
}

bool TheApp::Adopt(std::unique_ptr<DocHost> host) {
  doc_ = std::move(host);
  doc_->SetViewHost(this);
  InstallDocCommands(*this, *doc_);
  docSignal_ = doc_->Doc().Connect(
      [this](int address, DocSignal signal) { OnDocSignal(address, static_cast<int>(signal)); });
  remote_.Attach(doc_->Doc());
  SetAllText();
  return true;
}

void TheApp::Discard() {
  docSignal_.disconnect();
  remote_.Detach();
  if (doc_) frame_->CloseViewsOf(*doc_);
  doc_.reset();
  frame_->SetMessage(QString());
  SetAllText();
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
  setup.pauseWait_ = [](std::chrono::milliseconds upTo) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, static_cast<int>(upTo.count()));
    std::this_thread::sleep_for(std::min(upTo, std::chrono::milliseconds(20)));
  };
  return std::make_unique<DocHost>(std::move(setup));
}

}  // namespace

bool TheApp::AcceptDocumentName(const QString& path) {
  if (IsDocumentName(path)) return true;
  Beep(BeepKind::Error);
  ShowMessage(frame_.get(), AppText("CTW_Not_a_network_file", "Not a network document (.vlxd or .vlx): ") + path,
              MessageIcon::Stop);
  return false;
}

bool TheApp::NewDocument() {
  // Only one network at a time: a second one is refused without a word.
  if (doc_) return true;
  auto host = MakeHost(*this, [this] { WakeForJobs(); });
  if (!host->Doc().OnNewDocument()) return false;  // another network is open
  Adopt(std::move(host));
  OpenView(ViewKind::Options);
  return true;
}

bool TheApp::OpenDocument(const QString& path) {
  if (!AcceptDocumentName(path)) return false;
  if (doc_) return false;
  const QString absolute = QFileInfo(path).absoluteFilePath();
  auto host = MakeHost(*this, [this] { WakeForJobs(); });
  Result opened;
  {
    WaitCursor wait;
    opened = host->Doc().OnOpenDocument(absolute.toStdWString());
  }
  Beep(opened ? BeepKind::Information : BeepKind::Error);
  if (!opened) {
    const QString reason = QFileInfo::exists(absolute)
                               ? AppText("CTW_Open_unreadable", "The file is not a readable network document.")
                               : AppText("CTW_Open_missing", "The file does not exist.");
    ShowMessage(frame_.get(),
                AppText("CTW_Open_failed", "The document cannot be opened: ") + absolute + "\n" + reason +
                    "\n" + QString::fromStdWString(opened.Why()),
                MessageIcon::Stop);
    return false;
  }
  recent_.Add(absolute);
  recent_.Save();
  Adopt(std::move(host));
  OpenView(ViewKind::Status);
  OpenPlotHistory(*this);
  frame_->PostCommand(StdCmd::kWindowTile);
  return true;
}

bool TheApp::SaveDocument() {
  if (!doc_) return false;
  const std::wstring path = doc_->Doc().PathName();
  if (path.empty()) return SaveDocumentAs();
  return SaveTo(QString::fromStdWString(path));
}

bool TheApp::SaveTo(const QString& path) {
  Result saved;
  {
    WaitCursor wait;
    saved = doc_->Doc().OnSaveDocument(path.toStdWString());
  }
  Beep(saved ? BeepKind::Information : BeepKind::Error);
  // The reason is shown: an empty box left people guessing.
  if (!saved) {
    ShowMessage(frame_.get(),
                AppText("CTW_Save_failed", "The document cannot be saved: ") + path + "\n" +
                    QString::fromStdWString(saved.Why()),
                MessageIcon::Stop);
  }
  return saved.ok();
}

bool TheApp::SaveDocumentAs() {
  if (!doc_) return false;
  FileRequest request;
  request.mode_ = FileRequest::Mode::Save;
  request.title_ = AppText("CTW_ID_FILE_SAVE_AS", "Save As").remove(QLatin1Char('&'));
  request.filters_ = kinds_.FileFilters();
  const DocString& strings = kinds_.Get(ViewKind::Options).Strings();
  const QString firstExt = strings.Get(DocString::FilterExt).section(';', 0, 0);
  QString proposed = QString::fromStdWString(doc_->Doc().PathName());
  if (proposed.isEmpty()) {
    QString title = doc_->Title();
    const qsizetype cut = title.indexOf(QRegularExpression(QStringLiteral("[:/\\\\]")));
    if (cut >= 0) title.truncate(cut);
    proposed = title + firstExt;
  }
  request.proposed_ = proposed;
  request.suffix_ = firstExt.mid(1);
  const QString path = ChooseFile(frame_.get(), request);
  if (path.isEmpty()) return false;
  if (!AcceptDocumentName(path)) return false;
  // A failed save leaves the file as it was (it is replaced whole or not at all), so there
  // is nothing half-written to delete, and deleting would lose the document that was there.
  if (!SaveTo(path)) return false;
  recent_.Add(path);
  recent_.Save();
  SetAllText();
  return true;
}

bool TheApp::CloseDocument() {
  if (!doc_) return true;
  VlxDoc& doc = doc_->Doc();
  if (!doc.MayClose()) {
    Beep(BeepKind::Error);
    return false;
  }
  if (doc.Modified()) {
    const QString text = AppText("CTW_Save_changes", "Save changes to ") + doc_->Title() + QStringLiteral("?");
    switch (ShowMessage(frame_.get(), text, MessageIcon::Question, MessageButtons::YesNoCancel)) {
      case MessageAnswer::Yes:
        if (!SaveDocument()) return false;
        break;
      case MessageAnswer::No:
        break;
      default:
        return false;
    }
  }
  {
    WaitCursor wait;
    if (!doc.OnCloseDocument()) return false;
  }
  Discard();
  return true;
}

MdiChildFrame* TheApp::OpenView(ViewKind kind, const boost::any& context) {
  if (!doc_) return nullptr;
  if (JobHold::Active()) {
    // A command is waiting for the line to pause: the window opens after it returns.
    frame_->Poster().Post([this, kind, context] { OpenView(kind, context); });
    return nullptr;
  }
  MdiChildFrame* frame = frame_->OpenView(kinds_.Get(kind), *doc_, context);
  RefreshCaptions();
  RefreshChildPanes();
  return frame;
}

MdiChildFrame* TheApp::OpenProgramForm(int address) {
  if (!doc_ || !doc_->Doc().IsOpen() || !doc_->Doc().HasNode(address)) return nullptr;
  return OpenView(ViewKind::Program, address);
}

MdiChildFrame* TheApp::OpenGraphicView(const GraphViewInfo& info) {
  GphView* view = NewGraphic(*this, info);
  return view != nullptr ? FrameOf(view) : nullptr;
}

void TheApp::Message(const QString& text) {
  if (frame_) frame_->SetMessage(text);
}

void TheApp::NotAvailableYet() {
  Message(AppText("CTW_Not_available_yet", "This window is not available yet"));
}

void TheApp::RefreshChildPanes() {
  if (!frame_) return;
  const FramePanes panes = FramePanesOf(doc_ ? &doc_->Doc() : nullptr);
  const QString rx = QString::fromStdWString(panes.rx_);
  const QString log = QString::fromStdWString(panes.log_);
  for (MdiChildFrame* child : frame_->Children()) {
    child->Status().SetPaneText(1, rx);
    child->Status().SetPaneText(2, log);
  }
}

void TheApp::OnDocSignal(int /*address*/, int signal) {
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

void TheApp::InstrumentUserManual() { StartHelp(Cmd::kUserManuals, DataFolder()); }

void TheApp::NorvaneMonitorHelp() { StartHelp(Cmd::kProgramHelp, DataFolder()); }

void TheApp::ExitInstance() {
  remote_.Stop();
  if (doc_) {
    docSignal_.disconnect();
    frame_->CloseViewsOf(*doc_);
    try {
      doc_->Doc().CloseNow();
    } catch (const std::exception& e) {
      ErrorLog() << TimeStampText() << " Error while closing the document: " << e.what() << "\n";
    }
    doc_.reset();
  }
  frame_.reset();
  ActivityLog() << "\n" << TimeStampText() << " Application stop in TheApp::ExitInstance()\n";
  FlushProcessLogs();
}

namespace {

// Nobody at the keyboard (scripts, tests): messages go to stderr and dialogs are cancelled.
void AnswerUnattended() {
  SetModalResponder([](QDialog& dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
      std::fprintf(stderr, "norvane-monitor: %s\n", box->text().toLocal8Bit().constData());
      return static_cast<int>(box->defaultButton() != nullptr ? box->standardButton(box->defaultButton())
                                                              : QMessageBox::Ok);
    }
    return static_cast<int>(QDialog::Rejected);
  });
  SetFileResponder([](const FileRequest&) { return QString(); });
}

}  // namespace

int RunWindowed(int argc, char** argv, const std::optional<std::string>& http,
                const std::function<void(TheApp& app)>& started) {
  FrameworkApp qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("norvane-monitor"));
  if (qEnvironmentVariableIsSet("NORVANE_UNATTENDED")) AnswerUnattended();

  InstanceLock lock;
  std::string why;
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
  arguments.removeFirst();
  TheApp app;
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
  if (started) started(app);
  int code = 0;
  // The dispatch guard logs a handler's exception; one escaping the loop itself is logged
  // the same way and the loop is entered again.
  for (;;) {
    try {
      code = QApplication::exec();
      break;
    } catch (const std::exception& e) {
      LogLoopError(e);
    } catch (...) {
      LogLoopErrorUnspecified();
    }
    Beep(BeepKind::Default);
  }
  app.ExitInstance();
  return code;
}

}  // namespace Velmara
