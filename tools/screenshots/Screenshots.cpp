#include "Screenshots.hpp"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QThread>

#include "app/AppDialogs.hpp"
#include "app/AppMenus.hpp"
#include "app/DocHost.hpp"
#include "app/GraphicCommands.hpp"
#include "app/TheApp.hpp"
#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "dialogs/EOMore.hpp"
#include "document/VlxDoc.hpp"
#include "dialogs/InstrEdit.hpp"
#include "framework/DialogBuilder.hpp"
#include "framework/MdiChildFrame.hpp"
#include "framework/MdiMainFrame.hpp"
#include "framework/MenuBuilder.hpp"
#include "framework/Modal.hpp"
#include "framework/StdCommands.hpp"

namespace Velmara {

namespace {

void Settle(int rounds = 10) {
  for (int i = 0; i < rounds; ++i) {
    QApplication::processEvents();
    QThread::msleep(30);
  }
}

void Save(QWidget& widget, const QString& folder, const QString& name) {
  const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
  if (!widget.grab().save(path)) {
    ErrorLog() << TimeStampText() << " Screenshot not written: " << path.toStdString() << "\n";
  }
}

void ShootView(TheApp& app, ViewKind kind, const QString& folder, const QString& name,
               const boost::any& context = {}) {
  app.OpenView(kind, context);
  if (MdiChildFrame* child = app.Frame().ActiveChild()) child->showMaximized();
  Settle();
  Save(app.Frame(), folder, name);
}

void ShootMenu(TheApp& app, int popupIndex, const QString& folder, const QString& name) {
  QMenuBar& bar = *app.Frame().menuBar();
  const auto actions = bar.actions();
  if (popupIndex >= actions.size() || actions[popupIndex]->menu() == nullptr) return;
  QMenu& menu = *actions[popupIndex]->menu();
  QMetaObject::invokeMethod(&menu, "aboutToShow");
  menu.popup(bar.mapToGlobal(bar.actionGeometry(actions[popupIndex]).bottomLeft()));
  Settle();
  Save(menu, folder, name);
  menu.hide();
}

// The serial dialogue of one reception of every instrument, with troubleshooting switched on
// for the picture only.
void ShootSerial(TheApp& app, const QString& folder) {
  VlxDoc& doc = app.Document()->Doc();
  const bool was = doc.Troubleshooting();
  if (!was && !doc.ToggleTroubleshoot()) return;
  for (int address : doc.Addresses()) {
    if (!doc.RequestReception(address, false)) break;
  }
  Settle(100);  // about 3 s: each reception is a few records at the line's speed
  ShootView(app, ViewKind::Serial, folder, QStringLiteral("serial-view"));
  if (!was && !doc.ToggleTroubleshoot()) {
    ErrorLog() << TimeStampText() << " Screenshots: troubleshooting stayed on\n";
  }
}

// The edit dialog of the first instrument, its advanced options and the global options;
// each is photographed and cancelled.
void ShootInstrumentDialogs(TheApp& app, const QString& folder) {
  ScopedModalResponder grab([&folder](QDialog& dialog) {
    if (auto* pick = qobject_cast<BuiltDialog*>(&dialog)) {
      pick->SetValue(Ctl::kChoice, 0);
      return static_cast<int>(QDialog::Accepted);
    }
    if (auto* more = qobject_cast<EOMore*>(&dialog)) {
      more->showNormal();  // no window manager maximises it here
      more->resize(1000, 640);
    } else {
      dialog.show();
    }
    Settle();
    if (auto* edit = qobject_cast<InstrEdit*>(&dialog)) {
      Save(dialog, folder, QStringLiteral("dialog-edit"));
      edit->More();
    } else {
      Save(dialog, folder, qobject_cast<EOMore*>(&dialog) ? QStringLiteral("dialog-more") : QStringLiteral("dialog-global"));
    }
    return static_cast<int>(QDialog::Rejected);
  });
  app.Frame().RunCommand(Cmd::kEdit);
  app.Frame().RunCommand(Cmd::kGlobal);
}

// Runs the command, picks the first instrument when asked, then shoots the next dialog
// and closes it with the answer.
void ShootAfterPick(TheApp& app, int command, const QString& folder, const QString& name, int answer) {
  ScopedModalResponder grab([&folder, &name, answer](QDialog& dialog) {
    if (auto* pick = qobject_cast<BuiltDialog*>(&dialog)) {
      pick->SetValue(Ctl::kChoice, 0);
      return static_cast<int>(QDialog::Accepted);
    }
    dialog.show();
    Settle();
    Save(dialog, folder, name);
    return answer;
  });
  app.Frame().RunCommand(command);
}

// The last day of the first instrument, then the period dialog of View Graphic.
void ShootGraphic(TheApp& app, const QString& folder) {
  const auto addresses = app.Document()->Doc().Addresses();
  if (addresses.empty()) return;
  const long now = static_cast<long>(NowSeconds());
  NewGraphic(app, {addresses.front(), now - 86400, now, false, false});
  if (MdiChildFrame* child = app.Frame().ActiveChild()) child->showMaximized();
  Settle(20);
  Save(app.Frame(), folder, QStringLiteral("graphic-view"));
  ShootAfterPick(app, Cmd::kViewGraphic, folder, QStringLiteral("dialog-period"), QDialog::Rejected);
}

// Edit, Remove: the instrument, then the question naming it, answered No.
void ShootConfirmation(TheApp& app, const QString& folder) {
  ShootAfterPick(app, Cmd::kRemove, folder, QStringLiteral("dialog-confirm-remove"), QMessageBox::No);
}

// A guarded command refused while a user password is set and nobody is logged in: the main
// window with the status line that says why. The password goes again afterwards.
void ShootRefusal(TheApp& app, const QString& folder) {
  VlxDoc& doc = app.Document()->Doc();
  if (!doc.ChangePassword(Role::User, L"", L"1234", L"1234").ok()) return;
  {
    ScopedModalResponder cancel([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    app.Frame().RunCommand(Cmd::kGlobal);
  }
  Settle();
  Save(app.Frame(), folder, QStringLiteral("refused-command"));
  if (doc.ChangePassword(Role::User, L"1234", L"", L"").ok()) Settle();
}

}  // namespace

void TakeScreenshots(TheApp& app, const QString& folder) {
  QDir().mkpath(folder);
  // The same size on every machine, with or without a window manager to maximise it.
  app.Frame().showNormal();
  app.Frame().resize(1000, 640);
  Settle(30);
  Save(app.Frame(), folder, QStringLiteral("main-window"));
  if (app.Document() != nullptr) {
    ShootView(app, ViewKind::Status, folder, QStringLiteral("status-view"));
    ShootView(app, ViewKind::Options, folder, QStringLiteral("options-view"));
    ShootSerial(app, folder);
    ShootGraphic(app, folder);
    if (const auto addresses = app.Document()->Doc().Addresses(); !addresses.empty())
      ShootView(app, ViewKind::Program, folder, QStringLiteral("program-view"), addresses.front());
    app.Frame().RunCommand(StdCmd::kWindowTile);
    Settle();
    Save(app.Frame(), folder, QStringLiteral("tiled"));
    ShootMenu(app, 1, folder, QStringLiteral("menu-edit"));
    ShootMenu(app, 2, folder, QStringLiteral("menu-view"));
    {
      ScopedModalResponder grab([&folder](QDialog& dialog) {
        dialog.show();
        Settle();
        Save(dialog, folder, QStringLiteral("dialog-language"));
        return static_cast<int>(QDialog::Rejected);
      });
      app.Frame().RunCommand(Cmd::kLanguage);
    }
    ShootInstrumentDialogs(app, folder);
    ShootConfirmation(app, folder);
    ShootRefusal(app, folder);
  }
  {
    ScopedModalResponder grab([&folder](QDialog& dialog) {
      dialog.show();
      Settle();
      Save(dialog, folder, QStringLiteral("dialog-about"));
      return static_cast<int>(QDialog::Accepted);
    });
    app.Frame().RunCommand(StdCmd::kAppAbout);
  }
  if (app.Document() != nullptr && app.Document()->Doc().ChangeLanguage(1).ok()) {
    Settle();
    Save(app.Frame(), folder, QStringLiteral("main-window-it"));
    ShootMenu(app, 1, folder, QStringLiteral("menu-edit-it"));
  }
  // Not quit(): that closes the windows, and the open document would ask to be saved.
  QCoreApplication::exit(0);
}

}  // namespace Velmara
