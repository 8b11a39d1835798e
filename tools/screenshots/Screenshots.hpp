#pragma once
// The windowed program photographs itself for the documentation: each view, the menus, a
// dialog, the Italian main window; PNG files into a folder, then it quits. Only the
// norvane-screenshots tool does this; the shipped program has no such mode.

#include <QString>

namespace Velmara {

class TheApp;

void TakeScreenshots(TheApp& app, const QString& folder);

}  // namespace Velmara
