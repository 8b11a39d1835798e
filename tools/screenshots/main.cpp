// norvane-screenshots: the windowed program that photographs its windows for the README
// into the folder NORVANE_SCREENSHOTS names, then quits (tools/screenshots.sh runs it under a
// virtual display). Built beside the program, never installed.
#include <QTimer>

#include <iostream>

#include "Screenshots.hpp"
#include "app/TheApp.hpp"

int main(int argc, char** argv) {
  const QString folder = qEnvironmentVariable("NORVANE_SCREENSHOTS");
  if (folder.isEmpty()) {
    std::cerr << "norvane-screenshots: set NORVANE_SCREENSHOTS to the folder for the pictures\n";
    return 2;
  }
  return Velmara::RunWindowed(argc, argv, std::nullopt, [folder](Velmara::TheApp& app) {
    // A few seconds first, so the views show what the line brought.
    QTimer::singleShot(3000, [&app, folder] { Velmara::TakeScreenshots(app, folder); });
  });
}
