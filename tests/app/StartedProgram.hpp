#pragma once
// The windowed program started as a person starts it, without the picture, on a new document.

#include <QAction>
#include <QMenuBar>
#include <QStringList>
#include <QToolBar>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../framework/EventLoop.hpp"
#include "app/DocHost.hpp"
#include "app/TheApp.hpp"
#include "framework/MdiMainFrame.hpp"
#include "framework/MenuBuilder.hpp"

namespace Velmara::Test {

struct Started {
  Started() {
    EXPECT_TRUE(app.InitInstance({"-nologo"}));
    SpinUntil([] { return false; }, 50);
  }
  ~Started() { app.ExitInstance(); }

  DocHost& Host() { return *app.Document(); }
  VlxDoc& Doc() { return app.Document()->Doc(); }
  // The tool bar's buttons: command number and tool tip, separators as 0.
  std::vector<std::pair<int, QString>> Buttons() {
    std::vector<std::pair<int, QString>> buttons;
    for (QAction* a : app.Frame().ToolBar()->actions()) {
      buttons.emplace_back(CommandOf(*a), a->isSeparator() ? QString() : a->toolTip());
    }
    return buttons;
  }
  // The menu bar's popup titles, once a change of menu has landed.
  QStringList Popups() {
    SpinUntil([] { return false; }, 20);
    QStringList titles;
    for (QAction* a : app.Frame().menuBar()->actions()) titles << a->text();
    return titles;
  }

  TheApp app;
};

}  // namespace Velmara::Test
