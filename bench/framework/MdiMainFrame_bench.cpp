// The framework's share of start-up: a main frame built from menu and accelerator tables of
// the program's size, shown; and the menu work a language change or a popup costs.
// Run with QT_QPA_PLATFORM=offscreen where there is no display.

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include <benchmark/benchmark.h>

#include <string>

#include "FrameworkBenchMain.hpp"
#include "framework/CommandMap.hpp"
#include "framework/MdiMainFrame.hpp"
#include "framework/MenuBuilder.hpp"

namespace {

using namespace Velmara;

// Five popups of 22, 6, 12, 5 and 3 items, as a document menu has, with keys for every text.
MenuTable ProgramSizedMenu() {
  MenuTable table;
  const int items[] = {22, 6, 12, 5, 3};
  int id = 32771;
  for (int p = 0; p < 5; ++p) {
    table.push_back(Menu::Popup(QString("&Popup %1").arg(p), "POP_" + std::to_string(p)));
    for (int i = 0; i < items[p]; ++i, ++id) {
      table.push_back(Menu::Item(id, QString("Item %1\tCtrl+%2").arg(id).arg(i),
                                 "ID_" + std::to_string(id)));
      if (i % 7 == 6) table.push_back(Menu::Separator());
    }
    if (p == 0) table.push_back(Menu::RecentFiles());
    table.push_back(Menu::End());
  }
  return table;
}

AccelTable ProgramAccelerators() {
  AccelTable table;
  for (int i = 0; i < 25; ++i) table.push_back({QKeySequence(Qt::CTRL | (Qt::Key_A + i)), 32771 + i});
  return table;
}

QString Translate(const std::string& key) { return QString::fromStdString(key) + " (it)"; }

void CreateMainFrame(benchmark::State& state) {
  const MenuTable menu = ProgramSizedMenu();
  const AccelTable accels = ProgramAccelerators();
  for (auto _ : state) {
    MdiMainFrame frame;
    frame.SetTextProvider(Translate);
    frame.SetMainMenu(menu);
    frame.SetAccelerators(accels);
    frame.SetToolBar({{57600, {}, "New", ""}, {57601, {}, "Open", ""}});
    frame.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(frame.menuBar()->actions().size());
  }
}
BENCHMARK(CreateMainFrame)->Unit(benchmark::kMillisecond);

void RetranslateMenus(benchmark::State& state) {
  MdiMainFrame frame;
  frame.SetMainMenu(ProgramSizedMenu());
  bool italian = false;
  frame.SetTextProvider([&](const std::string& key) { return italian ? Translate(key) : QString(); });
  for (auto _ : state) {
    italian = !italian;
    frame.Retranslate();
  }
}
BENCHMARK(RetranslateMenus)->Unit(benchmark::kMicrosecond);

// Before the 22-item popup opens every item asks its update handler.
void OpenPopup(benchmark::State& state) {
  MdiMainFrame frame;
  CommandMap app;
  for (int id = 32771; id < 32771 + 48; ++id) {
    app.On(id, [] {}).OnUpdate(id, [](CommandState& s) { s.checkable_ = true; s.checked_ = true; });
  }
  frame.SetApplicationTarget(&app);
  frame.SetMainMenu(ProgramSizedMenu());
  QMenu* first = frame.menuBar()->actions().front()->menu();
  for (auto _ : state) Q_EMIT first->aboutToShow();
}
BENCHMARK(OpenPopup)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return Velmara::RunFrameworkBenchmarks(argc, argv); }
