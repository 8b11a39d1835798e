#pragma once
// The program photographs itself for the documentation: each view, the menus, a dialog,
// the Italian main window; PNG files into a folder, then it quits. Started by the variable
// NORVANE_SCREENSHOTS=folder.

#include <QString>

namespace Velmara {

class TheApp;

void TakeScreenshots(TheApp& app, const QString& folder);

}  // namespace Velmara
