/*
 * Drives the windowed program end to end through its graphic (plot) views, and through the print
 * and workbook export commands that share their instrument and period choice. Plant opens the
 * program on a saved one-instrument document and writes a master log of readings beside it.
 * Answers scripts every modal dialog that the commands raise, and ViewClock fixes the time that
 * the views take as now. The tests run commands through the main frame and then inspect the
 * GphView children, the written PDF or workbook, the logs and the status line.
 */
#include <QDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QtGui/QImage>
#include <QtPrintSupport/QPrinterInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../framework/EventLoop.hpp"
#include "LogCapture.hpp"
#include "TempDir.hpp"
#include "app/AppDialogs.hpp"
#include "app/AppMenus.hpp"
#include "app/DocHost.hpp"
#include "app/GraphicCommands.hpp"
#include "app/TheApp.hpp"
#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "base/Utf8.hpp"
#include "catalogue/ParamLists.hpp"
#include "dialogs/FromToPick.hpp"
#include "document/PortableSerialize.hpp"
#include "document/VlxDocF.hpp"
#include "framework/DialogBuilder.hpp"
#include "framework/FileDialogs.hpp"
#include "framework/MdiChildFrame.hpp"
#include "framework/MdiMainFrame.hpp"
#include "framework/Modal.hpp"
#include "framework/PaneStatusBar.hpp"
#include "framework/StdCommands.hpp"
#include "history/HistoryReader.hpp"
#include "history/MasterLog.hpp"
#include "network/MAP.hpp"
#include "serial/sim/ModelInstrument.hpp"
#include "serial/sim/SimEngine.hpp"
#include "serial/sim/SimLink.hpp"
#include "views/GphView.hpp"
#include "views/GraphCanvas.hpp"
#include "views/GraphPrint.hpp"

namespace Velmara {
namespace {

namespace fs = std::filesystem;
namespace VT = Velmara::Test;

// The instrument address every plant uses; it names the master log file and shows as "007" in
// messages and file names.
constexpr int kAddress = 7;
// Seconds in a day, the length of the period most tests choose.
constexpr long kDay = 86400;

// The clock of the graphic views while alive.
class ViewClock {
 public:
  // Installs a clock that reads now_ through the captured this, so Set changes what views see from
  // then on. The clock it replaces is kept and restored by the destructor. Copying is deleted
  // because a copy would still point at the original's now_.
  explicit ViewClock(std::time_t now) : now_(now), previous_(SetGraphicClock([this] { return now_; })) {}
  ~ViewClock() { SetGraphicClock(std::move(previous_)); }
  ViewClock(const ViewClock&) = delete;
  ViewClock& operator=(const ViewClock&) = delete;
  void Set(std::time_t now) { now_ = now; }

 private:
  std::time_t now_;
  GraphicClock previous_;
};

// Counts occurrences, overlapping ones included, because each search resumes one character after
// the last match: "aa" in "aaa" counts 2.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A readings line of the master log at time t, values all zero.
std::string ReadingsLine(long t, std::size_t bytes) {
  // The time-of-day text is fixed whatever t is, and each reading byte is written as two hex
  // digits, so 3 bytes give "000000".
  return std::to_string(t) + " 12:00:00 01/01/26 : " + std::string(2 * bytes, '0') + "\n";
}

// Keeps the default last registration within a day-long period that ends at the plant's end.
long AnHourAgo() { return static_cast<long>(NowSeconds()) - 3600; }

// The windowed program on a saved document in a folder of its own, with instrument 7
// (K631B5) and `samples` registrations a minute apart up to `last`.
struct Plant {
  // Saving the document first makes the temporary folder the document's folder, where the master
  // log is then written. The line length comes from the reading image size of the instrument's
  // parameters.
  explicit Plant(int samples = 3, long last = AnHourAgo()) : end(last) {
    EXPECT_TRUE(app.InitInstance({"-nologo"}));
    EXPECT_TRUE(Doc().AddInstrument(kAddress, L"K631B5"));
    EXPECT_TRUE(Doc().OnSaveDocument((dir / "plant.vlxd").wstring()));
    std::ofstream log(dir / MasterLogFileName(kAddress));
    const std::size_t bytes = ImageSize(ReadingParams(Doc().FindNode(kAddress)->Params()));
    // Writes the oldest line first: 3 samples ending at end give end - 120, end - 60 and end. With
    // 0 samples the log exists but is empty.
    for (int i = samples - 1; i >= 0; --i) log << ReadingsLine(end - 60L * i, bytes);
  }
  // The program exits before its members are destroyed, and app before dir, so the folder outlives
  // every file the program has open.
  ~Plant() { app.ExitInstance(); }

  VlxDoc& Doc() { return app.Document()->Doc(); }
  // The number of series flagged as plotted for the instrument, which is also the number of strips
  // a view should show.
  std::size_t Plotted() {
    std::size_t n = 0;
    for (const HistorySeries& s : PlotSeriesOf(*Doc().FindNode(kAddress))) n += s.plotted_ ? 1 : 0;
    return n;
  }
  // Collects the graphic views among the child frames, in the frame's order of children.
  std::vector<GphView*> Views() {
    std::vector<GphView*> views;
    for (MdiChildFrame* child : app.Frame().Children())
      if (auto* v = qobject_cast<GphView*>(child->View())) views.push_back(v);
    return views;
  }
  // The predicate never holds, so this just runs the event loop until SpinUntil's 50 timeout ends,
  // letting queued work and views finish.
  void Settle() { VT::SpinUntil([] { return false; }, 50); }

  // Declared first so the folder exists before the program starts and is removed after it has
  // gone.
  VT::TempDir dir;
  TheApp app;
  // Set to the last registration's time by the constructor; tests build their periods from it.
  long end = 0;
};

// Answers the instrument pick (first entry), the period dialog (the given period) and
// message boxes (keeping their text); `cancel` names the dialog to cancel instead.
struct Answers {
  // None answers every dialog; Instrument or Period rejects that dialog instead of answering it.
  enum class Cancel { None, Instrument, Period };
  // The responder lambda captures the period by value and this by pointer, and writes
  // periodOffered_ and messages_. They are declared before responder_ so they exist before any
  // dialog can be answered.
  Answers(long from, long to, bool periodic, Cancel cancel = Cancel::None)
      : responder_([=, this](QDialog& dialog) {
          // A BuiltDialog is taken to be the instrument pick; choice 0 is its first entry.
          if (auto* pick = qobject_cast<BuiltDialog*>(&dialog)) {
            if (cancel == Cancel::Instrument) return static_cast<int>(QDialog::Rejected);
            pick->SetValue(Ctl::kChoice, 0);
            return static_cast<int>(QDialog::Accepted);
          }
          if (auto* period = qobject_cast<FromToPick*>(&dialog)) {
            // Records 1 or 0 depending on whether the dialog offers a periodic view, even when it
            // is then cancelled.
            periodOffered_ = !period->Fields().offerPeriodic_ ? 0 : 1;
            if (cancel == Cancel::Period) return static_cast<int>(QDialog::Rejected);
            PeriodFields f = period->Fields();
            f.from_ = LocalDateTimeOf(from);
            f.to_ = LocalDateTimeOf(to);
            f.periodic_ = periodic;
            period->SetFields(f);
            // Accepting through the dialog itself runs its own accept handling, and its result is
            // what the modal call returns.
            period->accept();
            return period->result();
          }
          // Any other dialog is answered with Ok; only a message box also has its text kept.
          if (auto* box = qobject_cast<QMessageBox*>(&dialog)) messages_.push_back(box->text());
          return static_cast<int>(QMessageBox::Ok);
        }) {}
  // Stays -1 when no period dialog was shown.
  int periodOffered_ = -1;
  QStringList messages_;
  ScopedModalResponder responder_;
};

// The View menu's zoom items of a graphic view are enabled and do what the keys do.
TEST(Graphic, ZoomMenuItemsZoomAsTheKeysDo) {
  // Nine readings a minute apart give the time axis a span that can be zoomed.
  Plant p(9);
  Answers answers(p.end - kDay, p.end, false);
  p.app.Frame().RunCommand(Cmd::kViewGraphic);
  p.Settle();
  ASSERT_EQ(p.Views().size(), 1u);
  const QCPAxis* time = p.Views()[0]->Canvas().Strip(0)->axis(QCPAxis::atBottom);
  const QCPRange all = time->range();

  // Read before zooming, so it checks the state the menu shows for a fresh view.
  const bool enabled = p.app.Frame().UpdateCommand(Cmd::kZoomIn).enabled_;
  p.app.Frame().RunCommand(Cmd::kZoomIn);
  const QCPRange in = time->range();
  // Reset must bring back exactly the range the view opened with.
  p.app.Frame().RunCommand(Cmd::kZoomReset);

  EXPECT_TRUE(enabled);
  EXPECT_LT(in.size(), all.size());
  EXPECT_EQ(time->range(), all);
}

TEST(Graphic, ViewGraphicOpensAChildWithOneStripPerPlottedParameter) {
  Plant p;
  ASSERT_GT(p.Plotted(), 0u);
  Answers answers(p.end - kDay, p.end, false);

  p.app.Frame().RunCommand(Cmd::kViewGraphic);
  p.Settle();

  const std::vector<GphView*> views = p.Views();
  ASSERT_EQ(views.size(), 1u);
  // The View Graphic period dialog offers a periodic view, unlike the export's.
  EXPECT_EQ(answers.periodOffered_, 1);
  EXPECT_EQ(views[0]->Canvas().StripCount(), p.Plotted());
  // All three registrations of the log fall within the day that ends at end.
  EXPECT_EQ(views[0]->Canvas().Plot().times_.size(), 3u);
  EXPECT_EQ(views[0]->State().From(), p.end - kDay);
  EXPECT_FALSE(views[0]->State().Periodic());
  EXPECT_TRUE(p.app.Frame().Children().back()->windowTitle().startsWith("plant.vlxd"));
  EXPECT_TRUE(p.app.Frame().Children().back()->windowTitle().endsWith("New instrument"));

  p.app.Frame().RunCommand(StdCmd::kWindowNew);  // another window of the same plot
  p.Settle();

  ASSERT_EQ(p.Views().size(), 2u);
  EXPECT_EQ(p.Views()[1]->State().From(), p.end - kDay);
  EXPECT_EQ(p.Views()[1]->Canvas().StripCount(), p.Plotted());
}

TEST(Graphic, FilePrintOfAGraphicViewPrintsItsPlot) {
  // Without a printer, printing goes to the file that the responder below names; with one
  // installed it would not.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed";
  Plant p;
  ASSERT_NE(NewGraphic(p.app, {kAddress, p.end - kDay, p.end, false, false}), nullptr);
  p.Settle();
  const fs::path pdf = p.dir / "printed.pdf";
  // Answers every file dialog with the same path, whatever it asks for.
  ScopedFileResponder file([&](const FileRequest&) { return QString::fromStdString(pdf.string()); });

  p.app.Frame().RunCommand(StdCmd::kFilePrint);

  std::ifstream in(pdf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The PDF's text is searched as raw bytes for one page object and for the gradient shadings.
  EXPECT_EQ(Count(bytes, "/Type /Page\n"), 1u);
  EXPECT_EQ(Count(bytes, "/ShadingType 2"), p.Plotted() + 1);
}

TEST(Graphic, APeriodicViewMovesToEndNowOnSignal12AndClosesOnSignal16) {
  Plant p;
  // Frozen at end, so the periodic view's period is known until Set moves it.
  ViewClock clock(p.end);
  GphView* view = NewGraphic(p.app, {kAddress, p.end - kDay, p.end, true, false});
  ASSERT_NE(view, nullptr);
  GphView* fixed = NewGraphic(p.app, {kAddress, p.end - kDay, p.end, false, false});
  p.Settle();

  clock.Set(p.end + 600);
  // Address 0 here reaches views of every address, yet only the periodic one moves: 600 seconds
  // later its period becomes end + 600 - kDay to end + 600, while the fixed one keeps ending at
  // end.
  p.Doc().Emit(0, DocSignal::PlotUpdate);
  p.Settle();

  EXPECT_EQ(view->State().To(), p.end + 600);
  EXPECT_EQ(view->State().From(), p.end + 600 - kDay);
  EXPECT_EQ(fixed->State().To(), p.end);
  EXPECT_EQ(view->Canvas().StripCount(), p.Plotted());

  // A removal of another address leaves both views open.
  p.Doc().Emit(kAddress + 1, DocSignal::Removed);
  p.Settle();
  EXPECT_EQ(p.Views().size(), 2u);
  p.Doc().Emit(kAddress, DocSignal::Removed);
  // Closing happens after the signal, so the test waits for the children to go.
  EXPECT_TRUE(VT::SpinUntil([&] { return p.Views().empty(); }));
}

TEST(Graphic, AnUnreadableMasterLogGivesAnEmptyViewAndSaysWhy) {
  // No readings are written, and the log is then replaced by a folder of the same name.
  Plant p(0);
  fs::remove(p.dir / MasterLogFileName(kAddress));
  fs::create_directory(p.dir / MasterLogFileName(kAddress));  // a folder cannot be read as a file

  GphView* view = NewGraphic(p.app, {kAddress, p.end - kDay, p.end, false, false});
  p.Settle();

  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->Canvas().HasPlot());
  // The reason shows in the first pane of the view's own child frame, not the main frame's.
  const QString status = p.app.Frame().Children().back()->Status().PaneText(0);
  EXPECT_TRUE(status.contains("master log")) << status.toStdString();
}

TEST(Graphic, PrintGraphicWithoutAPrinterWritesThePdfInTheDocumentFolder) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed";
  Plant p;
  const VT::LogCapture activity(ActivityLog());
  const VT::LogCapture errors(ErrorLog());
  const std::size_t children = p.app.Frame().Children().size();

  // Prints with no view open; the later check on the child count shows that none is left behind.
  const bool printed = PrintGraphic(p.app, kAddress, p.end - kDay, p.end);
  // A period after the last registration holds no readings, so nothing is printed and the failure
  // goes to the error log.
  const bool nothing = PrintGraphic(p.app, kAddress, p.end + 10, p.end + 20);

  // The file name is built from the address, the instrument's default name and the period, in the
  // document's folder.
  const fs::path pdf = p.dir.Path() / GraphPdfFileName(kAddress, L"New instrument", p.end - kDay, p.end);
  EXPECT_TRUE(printed);
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_NE(activity.Text().find("No printer: plot of 007 New instrument written to " + pdf.string()),
            std::string::npos)
      << activity.Text();
  // One page; one gradient background per strip besides the plot's own.
  std::ifstream in(pdf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(Count(bytes, "/Type /Page\n"), 1u);
  EXPECT_EQ(Count(bytes, "/ShadingType 2"), p.Plotted() + 1);
  EXPECT_FALSE(nothing);
  EXPECT_NE(errors.Text().find("Error in GphView::PrintGraphic()"), std::string::npos);
  EXPECT_EQ(p.app.Frame().Children().size(), children);
}

// The scheduler's PDF read back as a picture of the page (poppler's pdftoppm): the plot's
// background reaches the printable area's edges, and down the middle of the page every
// strip shows as one band of its own.
TEST(Graphic, APrintedPlotFillsItsPageWithEveryStrip) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed";
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm is not installed";
  // Sixty readings fill the hour that is printed.
  Plant p(60);
  ASSERT_TRUE(PrintGraphic(p.app, kAddress, p.end - 3600, p.end));
  const fs::path pdf = p.dir.Path() / GraphPdfFileName(kAddress, L"New instrument", p.end - 3600, p.end);
  const fs::path png = p.dir.Path() / "page";
  // The paths are single-quoted for the shell; -singlefile writes page.png with no page number in
  // its name.
  const std::string command = "pdftoppm -png -r 60 -singlefile '" + pdf.string() + "' '" + png.string() + "'";

  ASSERT_EQ(std::system(command.c_str()), 0);

  const QImage page(QString::fromStdString(png.string() + ".png"));
  ASSERT_FALSE(page.isNull());
  // The plot's background colour, within tolerances that absorb antialiasing and colour
  // conversion.
  const auto yellow = [&page](int x, int y) {
    const QColor c = page.pixelColor(x, y);
    return c.red() > 240 && c.green() > 240 && c.blue() > 130 && c.blue() < 215;
  };
  // A4 landscape less 10 mm margins: 24 pixels of white around the plot at 60 dpi.
  const int margin = 24;
  // A4 landscape at 60 dpi: 297 mm / 25.4 * 60 = 701.6 rounds to 702, and 210 mm gives 496.
  EXPECT_EQ(page.size(), QSize(702, 496));
  // Three corners just inside the margin must already show the background.
  for (const QPoint& inside : {QPoint(margin + 2, margin + 2), QPoint(page.width() - margin - 3, margin + 2),
                               QPoint(margin + 2, page.height() - margin - 3)})
    EXPECT_TRUE(yellow(inside.x(), inside.y())) << inside.x() << "," << inside.y();
  EXPECT_EQ(page.pixelColor(margin - 3, margin - 3), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(page.width() - margin + 2, page.height() - margin + 2), QColor(Qt::white));
  // run counts consecutive non-yellow rows and drops to 0 on yellow, so each non-yellow stretch at
  // least 496 / 20 = 24 rows tall counts once, when run equals 24.
  std::size_t bands = 0;
  int run = 0;
  // A column just right of the middle, at 354.
  const int x = page.width() / 2 + 3;
  for (int y = margin; y < page.height() - margin; ++y) {
    run = yellow(x, y) ? 0 : run + 1;
    if (run == page.height() / 20) ++bands;
  }
  EXPECT_EQ(bands, p.Plotted());
}

TEST(Graphic, TheSchedulersPlotPrintWritesThePdfOnTheTick) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed";
  // A daily print covers the day before the last midnight (UTC) of the grid.
  const long midnight = static_cast<long>(NowSeconds()) / kDay * kDay;
  Plant p(3, midnight - 3600);
  std::optional<Node> node = p.Doc().NodeCopy(kAddress);
  ASSERT_TRUE(node);
  NodeOpt o = node->Opt();
  o.pr_ = true;
  o.ps_ = kDay;
  o.xr_ = o.yr_ = o.gr_ = o.hr_ = false;  // nothing on the line
  node->SetOpt(o);  // never printed yet: due on the first tick
  ASSERT_TRUE(p.Doc().EditNode(kAddress, *node));
  ASSERT_TRUE(p.Doc().ToggleRx());

  // Waits up to 10000 for any PDF in the plant's folder; its name and contents are not checked.
  const bool written = VT::SpinUntil(
      [&] {
        for (const auto& entry : fs::directory_iterator(p.dir.Path()))
          if (entry.path().extension() == ".pdf") return true;
        return false;
      },
      10000);

  EXPECT_TRUE(written);
}

struct ExportCase {
  const char* name;
  Answers::Cancel cancel;
  // When true, the file dialog is answered with an empty name.
  bool fileCancelled;
  const char* folder;  // where the workbook goes, below the plant's folder
  const char* says;    // in the message box, the status line, or the error log for a cancelled file
  bool written;
  int samples = 3;     // readings lines in the master log
};

// Makes gtest print only the case's name instead of the struct's bytes.
void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

class ExportCommand : public ::testing::TestWithParam<ExportCase> {};

TEST_P(ExportCommand, FollowsPickPeriodFileExportAndTells) {
  const ExportCase& c = GetParam();
  // Records the beeps made during the command; a written workbook must end with an information
  // beep.
  VT::BeepRecorder beeps;
  const VT::LogCapture errors(ErrorLog());
  Plant p(c.samples);
  Answers answers(p.end - kDay, p.end, false, c.cancel);
  QString proposed;
  // The "missing" folder is never created, so writing there fails.
  const fs::path target = p.dir / c.folder / "plant.xls";
  // Records the proposed name and checks that only .xls files are offered.
  ScopedFileResponder file([&](const FileRequest& request) {
    proposed = request.proposed_;
    EXPECT_EQ(request.filters_, "*.xls");
    return c.fileCancelled ? QString() : QString::fromStdString(target.string());
  });

  p.app.Frame().RunCommand(Cmd::kExportExcel);

  EXPECT_EQ(fs::exists(target), c.written);
  // The expected text may be in a message box, the error log or the status line, so all three are
  // searched together.
  const std::string told = answers.messages_.join("\n").toStdString() + errors.Text() +
                           p.app.Frame().Status().PaneText(0).toStdString();
  // An empty text skips the check: a cancelled pick or period ends the command with nothing to
  // say.
  if (c.says[0] != '\0') {
    EXPECT_NE(told.find(c.says), std::string::npos) << told;
  }
  if (c.written) {
    EXPECT_TRUE(answers.messages_.isEmpty());
    EXPECT_EQ(beeps.Kinds().back(), BeepKind::Information);
  }
  // Only when both dialogs were answered: export offers no periodic choice, and the proposed name
  // holds the zero-padded address, the instrument code, then four digits and five groups of two
  // digits.
  if (c.cancel == Answers::Cancel::None) {
    EXPECT_EQ(answers.periodOffered_, 0);
    EXPECT_TRUE(proposed.contains(QRegularExpression("/007_K631B5_\\d{4}(_\\d\\d){5}\\.xls$"))) << proposed.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Graphic, ExportCommand,
    ::testing::Values(ExportCase{"InstrumentCancelled", Answers::Cancel::Instrument, false, ".", "", false},
                      ExportCase{"PeriodCancelled", Answers::Cancel::Period, false, ".", "", false},
                      ExportCase{"FileCancelled", Answers::Cancel::None, true, ".", "length of file name==0", false},
                      ExportCase{"Written", Answers::Cancel::None, false, ".", "3 readings written to ", true},
                      ExportCase{"NoReadings", Answers::Cancel::None, false, ".",
                                 "No readings to export in this period: no workbook was written.", false, 0},
                      ExportCase{"FolderMissing", Answers::Cancel::None, false, "missing",
                                 "The workbook was not written: ", false}),
    [](const auto& param) { return std::string(param.param.name); });

// A document saved with periodic reception on and the plot update of instrument 7 on.
fs::path SaveFollowedPlant(const fs::path& folder) {
  // Instrument 7 has vr_ on and instrument 8 keeps the defaults, so only one should get a view
  // when the document opens.
  const fs::path path = folder / "followed.vlxd";
  VlxDocF doc;
  Node node(L"K631B5");
  NodeOpt o = node.Opt();
  o.vr_ = true;
  o.xr_ = o.yr_ = o.gr_ = o.hr_ = false;  // nothing on the line
  node.SetOpt(o);
  doc.pIStd_->net_.Map().InsertNew(kAddress, node);
  doc.pIStd_->net_.Map().InsertNew(kAddress + 1, Node(L"K631B5"));
  doc.pIStd_->net_.SetRxEn(true);
  // Written through the document classes directly, without the running program.
  EXPECT_TRUE(PortableSerialize(doc, FromUtf8(path.string()), true));
  return path;
}

TEST(Graphic, OpeningADocumentShowsTheLastDayOfEveryFollowedInstrument) {
  VT::TempDir dir;
  const std::time_t now = NowSeconds();
  ViewClock clock(now);
  TheApp app;
  ASSERT_TRUE(app.InitInstance({"-nologo"}));
  {
    // Closes the document the program started with, answering No to every dialog it raises.
    ScopedModalResponder dontSave([](QDialog&) { return static_cast<int>(QMessageBox::No); });
    ASSERT_TRUE(app.Docs().Close());
  }
  const fs::path path = SaveFollowedPlant(dir.Path());

  // Views are checked right after Open returns, with no event-loop spin, so they must be opened
  // during Open.
  ASSERT_TRUE(app.Docs().Open(QString::fromStdString(path.string())));

  std::vector<GphView*> views;
  for (MdiChildFrame* child : app.Frame().Children())
    if (auto* v = qobject_cast<GphView*>(child->View())) views.push_back(v);
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0]->State().Address(), kAddress);
  EXPECT_TRUE(views[0]->State().Periodic());
  EXPECT_EQ(views[0]->State().From(), now - kDay);
  EXPECT_EQ(views[0]->State().To(), now);
  app.ExitInstance();
}

// The demonstration network on the simulated line: a live registration joins the two of
// an earlier run, and View Graphic plots the three on one strip per plotted parameter.
TEST(Graphic, EndToEndTheDemoNetworkRegistersAndViewGraphicPlotsIt) {
  VT::TempDir dir;
  TheApp app;
  ASSERT_TRUE(app.InitInstance({"-nologo"}));
  {
    ScopedModalResponder dontSave([](QDialog&) { return static_cast<int>(QMessageBox::No); });
    ASSERT_TRUE(app.Docs().Close());
  }
  std::string error;
  // Builds simulated instruments from catalogue codes at addresses 7 and 12; on failure error
  // holds the reason.
  auto room7 = Sim::ModelInstrument::Build(L"K633B1", 7, 1, error);
  auto room12 = Sim::ModelInstrument::Build(L"K631B5", 12, 2, error);
  ASSERT_TRUE(room7 && room12) << error;
  Sim::SimEngine engine;
  engine.AddInstrument(7, room7->Readings(), room7->Settings());
  engine.AddInstrument(12, room12->Readings(), room12->Settings());
  Sim::SimLink line(engine);
  ASSERT_TRUE(line.ok());
  struct Com1 {
    // Points COM1 at the simulated line's device for this test only; overwrite is on, and the
    // destructor removes the variable.
    explicit Com1(const std::string& device) { ::setenv("NORVANE_COM1", device.c_str(), 1); }
    ~Com1() { ::unsetenv("NORVANE_COM1"); }
  } com1(line.DevicePath());
  const fs::path path = dir / "demo.vlxd";
  {
    VlxDocF doc;
    for (const auto& [address, code, name] :
         {std::tuple{7, L"K633B1", L"Ripening room 7"}, std::tuple{12, L"K631B5", L"Cold room 12"}}) {
      Node node(code);
      NodeOpt o = node.Opt();
      o.nm_ = name;
      node.SetOpt(o);
      doc.pIStd_->net_.Map().InsertNew(address, node);
    }
    doc.pIStd_->net_.SetRxEn(true);
    ASSERT_TRUE(PortableSerialize(doc, FromUtf8(path.string()), true));
  }
  ASSERT_TRUE(app.Docs().Open(QString::fromStdString(path.string())));
  const fs::path log = dir / MasterLogFileName(7);
  // The first registration of readings (" : "; settings lines have " ; ").
  std::string live;
  // Waits up to 30000 for the first complete readings line, one with " : " and a newline after it,
  // and keeps that line with its newline as live.
  const bool registered = VT::SpinUntil(
      [&] {
        const std::string text = VT::ReadFile(log);
        const auto at = text.find(" : ");
        if (at == std::string::npos || text.find('\n', at) == std::string::npos) return false;
        // No earlier newline means the readings line is the log's first line.
        const auto begin = text.rfind('\n', at);
        live = text.substr(begin == std::string::npos ? 0 : begin + 1);
        live = live.substr(0, live.find('\n') + 1);
        return true;
      },
      30000);
  ASSERT_TRUE(registered);
  // Two registrations of an earlier run before the live one.
  const long t = std::stol(live);
  const std::string rest = live.substr(live.find(' '));
  // Rewrites the log as three readings 60 seconds apart, t - 120, t - 60 and the live one; any
  // settings lines are dropped.
  std::ofstream(log) << (t - 120) << rest << (t - 60) << rest << live;
  // The period t - kDay to t + 60 holds all three.
  Answers answers(t - kDay, t + 60, false);

  app.Frame().RunCommand(Cmd::kViewGraphic);
  VT::SpinUntil([] { return false; }, 50);

  std::vector<GphView*> views;
  for (MdiChildFrame* child : app.Frame().Children())
    if (auto* v = qobject_cast<GphView*>(child->View())) views.push_back(v);
  ASSERT_EQ(views.size(), 1u);
  std::size_t plotted = 0;
  for (const HistorySeries& s : PlotSeriesOf(*app.Document()->Doc().FindNode(7))) plotted += s.plotted_ ? 1 : 0;
  EXPECT_GT(plotted, 0u);
  EXPECT_EQ(views[0]->Canvas().StripCount(), plotted)
      << VT::ReadFile(log) << app.Frame().Children().back()->Status().PaneText(0).toStdString();
  EXPECT_EQ(views[0]->Canvas().Plot().times_.size(), 3u);
  EXPECT_EQ(views[0]->Canvas().Plot().times_.back(), kDay);  // the live line, t - from
  app.ExitInstance();
}

}  // namespace
}  // namespace Velmara
