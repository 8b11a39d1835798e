// An hour of a plant, compressed: the headless program supervises a simulated instrument
// whose readings and settings registrations fall in the same seconds again and again, and
// every readings line of its master log must then come back, with its time, through each
// way an operator takes the history away: the command-line history, the workbook and the
// graphic view.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../export/XlsProbe.hpp"
#include "../framework/EventLoop.hpp"
#include "InstalledProgram.hpp"
#include "SimulatedPlant.hpp"
#include "TempDir.hpp"
#include "app/GraphicCommands.hpp"
#include "app/TheApp.hpp"
#include "base/LockedLog.hpp"
#include "views/GphView.hpp"
#include "views/GraphCanvas.hpp"

namespace Velmara {
namespace {

namespace fs = std::filesystem;
namespace VT = Velmara::Test;

// The times of the master log's readings and settings lines, in file order.
struct LoggedTimes {
  std::vector<long> readings;
  std::vector<long> settings;

  // Seconds that hold both a settings and a readings line.
  std::size_t SharedSeconds() const {
    const std::set<long> s(settings.begin(), settings.end());
    std::size_t n = 0;
    for (const long t : readings) n += s.count(t);
    return n;
  }
};

LoggedTimes ReadMasterLog(const fs::path& file) {
  LoggedTimes times;
  std::istringstream in(VT::ReadFile(file));
  std::string line;
  while (std::getline(in, line)) {
    // "seconds HH:MM:SS MM/DD/YY" then " : " (readings) or " ; " (settings).
    const std::size_t separator = line.find(' ') + 18;
    if (line.size() < separator + 3) continue;
    const long t = std::stol(line);
    if (line.compare(separator, 3, " : ") == 0) times.readings.push_back(t);
    if (line.compare(separator, 3, " ; ") == 0) times.settings.push_back(t);
  }
  return times;
}

// The first field of every CSV line that starts with a time (the tool's messages on its
// error stream share the file).
std::vector<long> CsvTimes(const std::string& csv) {
  std::vector<long> times;
  std::istringstream in(csv);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] >= '0' && line[0] <= '9') times.push_back(std::stol(line));
  return times;
}

TEST(PlantHour, EveryReadingOfTheMasterLogReachesHistoryWorkbookAndGraph) {
  VT::TempDir dir;
  // The windowed program, here for the graph; its start loads the catalogue.
  TheApp app;
  ASSERT_TRUE(app.InitInstance({"-nologo"}));
  ASSERT_TRUE(app.Docs().Close());
  const fs::path program = VT::InstallProgram(dir / "prog", true);
  const fs::path tool = VT::InstallProgram(dir / "prog", true, "norvane-tool");
  // Readings received every second and registered every 2 s, settings registered every
  // 4 s: one second in two of the readings registrations also has a settings line.
  const fs::path document = dir / "plant" / "plant.vlxd";
  fs::create_directories(document.parent_path());
  const VT::SimulatedPlant plant(document, [](NodeOpt& o) {
    o.xs_ = 1;
    o.gs_ = 2;
    o.hs_ = 4;
  });
  ASSERT_EQ(plant.Error(), "");
  fs::create_directories(dir / "config" / "Velmara");
  std::ofstream(dir / "config" / "Velmara" / "NorvaneMonitor.conf") << "[Ports]\nOpenDiscardMs=0\n";
  const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir.Path().string(),
                                        "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                        "NORVANE_COM1=" + plant.DevicePath()};
  const fs::path masterLog = document.parent_path() / "VL_Master_Log_0007.txt";

  VT::Monitor monitor(program, {"--headless", document.string()}, env, dir / "out.txt");
  const bool startLogged =
      VT::WaitForText(dir / "prog" / kActivityLogName, " Application start in TheApp::InitInstance() ");
  const bool shared = VT::SpinUntil([&] { return ReadMasterLog(masterLog).SharedSeconds() >= 4; }, 60000);
  ::kill(monitor.pid, SIGTERM);
  const int code = monitor.Wait();
  const LoggedTimes logged = ReadMasterLog(masterLog);
  ASSERT_TRUE(shared) << VT::ReadFile(masterLog);
  ASSERT_GE(logged.readings.size(), 4u);
  const long from = logged.readings.front();
  const long to = logged.readings.back();
  const std::string period[] = {"--from", std::to_string(from), "--to", std::to_string(to)};
  const int historyCode = VT::RunToEnd(
      tool, {"history", document.string(), "7", period[0], period[1], period[2], period[3], "--all"}, {},
      dir / "history.csv");
  const fs::path workbook = dir / "plant.xls";
  const int exportCode = VT::RunToEnd(
      tool, {"export-xls", document.string(), "7", period[0], period[1], period[2], period[3], workbook.string()},
      {}, dir / "export.txt");
  const VT::XlsBook book = VT::ReadXls(workbook);
  std::vector<long> sheetTimes;
  for (int row = 3; row < (book.sheets.empty() ? 0 : book.sheets[0].rows); ++row)
    sheetTimes.push_back(static_cast<long>(book.At(0, row, 0)->number));
  ASSERT_TRUE(app.Docs().Open(QString::fromStdString(document.string())));
  GphView* view = NewGraphic(app, GraphViewInfo{7, from, to, false, false});
  ASSERT_NE(view, nullptr);
  VT::SpinUntil([&] { return view->Canvas().HasPlot(); }, 5000);
  std::vector<long> graphTimes;
  for (const long offset : view->Canvas().Plot().times_) graphTimes.push_back(view->Canvas().Plot().from_ + offset);

  EXPECT_TRUE(startLogged) << "the activity log stayed empty while the program ran";
  EXPECT_EQ(code, 0) << VT::ReadFile(dir / "out.txt");
  EXPECT_EQ(historyCode, 0) << VT::ReadFile(dir / "history.csv");
  EXPECT_EQ(CsvTimes(VT::ReadFile(dir / "history.csv")), logged.readings);
  EXPECT_EQ(exportCode, 0) << VT::ReadFile(dir / "export.txt");
  EXPECT_EQ(sheetTimes, logged.readings);
  EXPECT_EQ(graphTimes, logged.readings);
}

}  // namespace
}  // namespace Velmara
