/*
 * Carries out the document's menu commands. Each row of kTable names a command number, the
 * dictionary token of its menu text, whether it needs a login, an optional test that checks the
 * item, and the function to run. InstallDocCommands registers a handler and an update handler for
 * every row on the document's command map. Handlers ask through the program's dialogs, hand the
 * answers to the document's VlxDoc and pass its Result to TheApp::Refuse. Dialogs work on copies
 * of the document's values, so a cancelled dialog leaves the document unchanged.
 */
#include "app/DocCommands.hpp"

#include "app/AppDialogs.hpp"
#include "app/AppMenus.hpp"
#include "app/AppText.hpp"
#include "app/DocHost.hpp"
#include "app/GraphicCommands.hpp"
#include "app/TheApp.hpp"
#include "catalogue/Dictionary.hpp"
#include "dialogs/InstrEdit.hpp"
#include "dialogs/InstrEditGlobal.hpp"
#include "document/GraphOptions.hpp"
#include "framework/Beep.hpp"
#include "framework/MdiMainFrame.hpp"
#include "framework/Modal.hpp"
#include "framework/StdCommands.hpp"

namespace Velmara {

namespace {

// Every dialog is parented to the main frame window.
QWidget* Parent(TheApp& app) { return &app.Frame(); }

QString Title(const char* token) {
  // Example: a menu text "Rows per &column\tX" becomes the title "Rows per column". No fallback is
  // passed, so a token without a translation gives an empty title.
  return AppText(token).remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
}

// A refusal of the document (no access, line busy, bad value) beeps and says why.
void Report(TheApp& app, const Result& result) { app.Refuse(result); }

// The picked instrument, or nothing when the person cancelled.
std::optional<int> Pick(TheApp& app, DocHost& doc) {
  // Mode 0 offers only addresses already in use in the network.
  return PickInstrument(Parent(app), doc.Instruments(), 0);
}

// The edit dialog on a copy of the node; OK gives the copy back to the document.
void EditNode(TheApp& app, DocHost& doc, int address) {
  // An address with no node ends the command silently.
  std::optional<Node> node = doc.Doc().NodeCopy(address);
  if (!node) return;
  VlxDoc& d = doc.Doc();
  // Only OK hands the edited copy to the document. Supervisor rights and the interval display are
  // passed in as they stand when the dialog opens.
  if (EditInstrument(address, *node, d.SupervisorRights(), d.IntervalsAsDhms(), Parent(app)))
    Report(app, d.EditNode(address, *node));
}

void Edit(TheApp& app, DocHost& doc) {
  if (const auto address = Pick(app, doc)) EditNode(app, doc, *address);
}

void Global(TheApp& app, DocHost& doc) {
  NetOptions options = doc.Doc().NetworkOptions();
  // Cancel drops the copied options.
  if (EditGlobalOptions(options, Parent(app))) Report(app, doc.Doc().SetNetworkOptions(options));
}

void Add(TheApp& app, DocHost& doc) {
  // Mode 1 picks a free address. An address that already has a node is dropped here too, before
  // the type is asked.
  const auto address = PickInstrument(Parent(app), doc.Instruments(), 1);
  if (!address || doc.Doc().HasNode(*address)) return;
  const auto code = PickInstrumentType(Parent(app));
  if (!code) return;
  const Result added = doc.Doc().AddInstrument(*address, *code);
  Report(app, added);
  // A successful add opens the edit dialog on the new node at once; cancelling that dialog keeps
  // the node as added.
  if (added) EditNode(app, doc, *address);
}

void Remove(TheApp& app, DocHost& doc) {
  const auto address = Pick(app, doc);
  if (!address) return;
  const auto options = doc.Doc().NodeOptions(*address);
  // An address without options ends the command without asking.
  if (!options) return;
  // The instrument, its options and its place in every view go at once: asked first.
  if (ShowMessage(Parent(app), RemoveQuestion(*address, options->nm_), MessageIcon::Question,
                  MessageButtons::YesNo) != MessageAnswer::Yes)
    return;
  // Only a Yes answer reaches this point.
  Report(app, doc.Doc().RemoveInstrument(*address));
}

void Program(TheApp& app, DocHost& doc) {
  // Address 0 never opens a program view, even when picked.
  if (const auto address = Pick(app, doc); address && *address != 0) app.OpenView(ViewKind::Program, *address);
}

void Graphic(TheApp& app, DocHost& doc) {
  ViewGraphicCommand(app, doc);
}

void ExportExcel(TheApp& app, DocHost& doc) {
  ExportExcelCommand(app, doc);
}

void Troubleshoot(TheApp& app, DocHost& doc) {
  const Result toggled = doc.Doc().ToggleTroubleshoot();
  Report(app, toggled);
  // The view opens only when the toggle succeeded and left troubleshooting on; switching it off
  // closes nothing here.
  if (toggled && doc.Doc().Troubleshooting()) app.OpenView(ViewKind::Serial);
}

void Login(TheApp& app, DocHost& doc, Role role) {
  VlxDoc& d = doc.Doc();
  // Using the same login command a second time logs out, with no question and no sound.
  if (d.LoggedIn(role)) {
    d.LogOut(role);
    return;
  }
  std::wstring typed;
  // A role that needs no password logs in with an empty text.
  if (d.NeedsPassword(role)) {
    const auto answer = AskPassword(Parent(app));
    if (!answer) {
      // Cancel counts as a wrong password.
      Beep(BeepKind::Error);
      d.LogOut(role);
      return;
    }
    typed = *answer;
  }
  const Result in = d.LogIn(role, typed);
  // Without a password there is no beep or message, whatever LogIn returned.
  if (!d.NeedsPassword(role)) return;
  // A wrong password must not pass for a right one: the bell alone sounds the same.
  const QString outcome = LoginOutcomeText(role == Role::Supervisor, static_cast<bool>(in));
  // Success goes to the status message line; failure also stops on a modal box.
  if (in) {
    Beep(BeepKind::Information);
    app.Message(outcome);
  } else {
    Beep(BeepKind::Error);
    ShowMessage(Parent(app), outcome, MessageIcon::Stop);
  }
}

void ChangePass(TheApp& app, DocHost& doc, Role role) {
  // Cancel only beeps; the document is not asked.
  const auto input = AskPasswordChange(Parent(app));
  if (!input) {
    Beep(BeepKind::Error);
    return;
  }
  // The document marks itself modified also when the change is refused.
  const Result changed = doc.Doc().ChangePassword(role, input->old_, input->fresh_, input->confirm_);
  // Only the sound tells success from failure.
  Beep(changed ? BeepKind::Information : BeepKind::Error);
}

void Language(TheApp& app, DocHost& doc) {
  // Nothing changes when the person cancels the picker or it returns no language.
  if (const auto language = PickLanguage(Parent(app), doc.Doc().Language())) {
    Report(app, doc.Doc().ChangeLanguage(*language));
  }
}

void Font(TheApp& app, DocHost& doc, FontKind kind, const char* token) {
  ViewFont font = doc.Doc().Font(kind);
  // The colour dialog edits colour_ in place, so when only the colour dialog is cancelled, the
  // font change still goes through.
  if (!PickFont(Parent(app), Title(token), font.font_, font.colour_)) return;
  Report(app, doc.Doc().SetFont(kind, font));
}

// Changes the graphic options with `change` and gives them back to the document.
template <class Change>
void ChangeGraph(TheApp& app, DocHost& doc, Change&& change) {
  GraphOptions options = doc.Doc().Graph();
  // change returns whether anything was set; false leaves the document's graphic options
  // untouched.
  if (change(options)) Report(app, doc.Doc().SetGraphOptions(options));
}

void RowsPerColumn(TheApp& app, DocHost& doc) {
  // The dialog keeps the number within 1 to 1000.
  if (const auto rows = AskNumber(Parent(app), Title("CTW_ID_EDIT_ROWSPERCOLUMN"), doc.Doc().RowsPerColumn(), 1, 1000)) {
    Report(app, doc.Doc().SetRowsPerColumn(*rows));
  }
}

void NumberFormat(TheApp& app, DocHost& doc) {
  ChangeGraph(app, doc, [&](GraphOptions& o) {
    const auto text = AskText(Parent(app), Title("CTW_ID_GRAPHIC_NUMBER_FORMAT"), QString::fromStdWString(o.gphNFm_.v_));
    // The copy is edited only on OK; the returned flag tells ChangeGraph whether to store it.
    if (text) o.gphNFm_.v_ = text->toStdWString();
    return text.has_value();
  });
}

void DateFormat(TheApp& app, DocHost& doc) {
  ChangeGraph(app, doc, [&](GraphOptions& o) {
    const auto text = AskText(Parent(app), Title("CTW_ID_EDIT_DATEFORMAT"), QString::fromStdWString(o.dteFmt_.v_.s_));
    if (text) o.dteFmt_.v_.s_ = text->toStdWString();
    return text.has_value();
  });
}

void DateAngle(TheApp& app, DocHost& doc) {
  ChangeGraph(app, doc, [&](GraphOptions& o) {
    const auto value = AskDecimal(Parent(app), Title("CTW_ID_EDIT_GRAPHICDATEANGLE"), o.gphDAg_.v_, -90, 90);
    // The dialog gives tenths within -90 to 90, and the value is narrowed to float for storage.
    if (value) o.gphDAg_.v_ = static_cast<float>(*value);
    return value.has_value();
  });
}

void LineThickness(TheApp& app, DocHost& doc) {
  ChangeGraph(app, doc, [&](GraphOptions& o) {
    const auto value = AskDecimal(Parent(app), Title("CTW_ID_Graph_Line_Thickness"), o.gphLTh_.v_, 1, 20);
    // Thickness runs from 1 to 20 in tenths, for example 2.5.
    if (value) o.gphLTh_.v_ = static_cast<float>(*value);
    return value.has_value();
  });
}

// InstallDocCommands registers the rows in this order. A row with an empty token, as
// kRunPending's, keeps the text the framework already has.
const std::vector<DocCommandRow> kTable = {
    {Cmd::kEdit, "CTW_ID_EDIT_EDIT", true, nullptr, Edit},
    {Cmd::kAdd, "CTW_ID_EDIT_ADD", true, nullptr, Add},
    {Cmd::kRemove, "CTW_ID_EDIT_REMOVE", true, nullptr, Remove},
    {Cmd::kGlobal, "CTW_ID_EDIT_GLOBAL", true, nullptr, Global},
    {Cmd::kRx, "CTW_ID_EDIT_RX", true, [](DocHost& d) { return d.Doc().RxEnabled(); },
     [](TheApp& a, DocHost& d) { Report(a, d.Doc().ToggleRx()); }},
    {Cmd::kTroubleshoot, "CTW_ID_EDIT_TROUBLESHOOT_S_COMM", true, [](DocHost& d) { return d.Doc().Troubleshooting(); },
     Troubleshoot},
    {Cmd::kProgram, "CTW_ID_EDIT_PROGRAM", true, nullptr, Program},
    {Cmd::kViewOptions, "CTW_ID_VIEW_OPTIONS", false, nullptr,
     [](TheApp& a, DocHost&) { a.OpenView(ViewKind::Options); }},
    {Cmd::kViewStatus, "CTW_ID_VIEW_STATUS", false, nullptr,
     [](TheApp& a, DocHost&) { a.OpenView(ViewKind::Status); }},
    {Cmd::kViewGraphic, "CTW_ID_VIEW_GRAPHIC", false, nullptr, Graphic},
    // Receive status and Close status are not here: the status view takes Close status, and
    // a command nobody takes shows greyed (Receive status always, Close status elsewhere).
    {Cmd::kExportExcel, "CTW_ID_VIEW_EXPORT_EXCEL", false, nullptr, ExportExcel},
    {Cmd::kUserLogin, "CTW_ID_EDIT_LOGIN", false, [](DocHost& d) { return d.Doc().LoggedIn(Role::User); },
     [](TheApp& a, DocHost& d) { Login(a, d, Role::User); }},
    {Cmd::kSupLogin, "CTW_ID_EDIT_LOGIN_SUP", false,
     [](DocHost& d) { return d.Doc().LoggedIn(Role::Supervisor); },
     [](TheApp& a, DocHost& d) { Login(a, d, Role::Supervisor); }},
    {Cmd::kChangePass, "CTW_ID_EDIT_CHANGE_PASS", false, nullptr,
     [](TheApp& a, DocHost& d) { ChangePass(a, d, Role::User); }},
    {Cmd::kChangePassSup, "CTW_ID_EDIT_CHANGE_PASS_SUP", false, nullptr,
     [](TheApp& a, DocHost& d) { ChangePass(a, d, Role::Supervisor); }},
    {Cmd::kLanguage, "CTW_ID_EDIT_LANGUAGE", true, nullptr, Language},
    {Cmd::kFontOptions, "CTW_ID_EDIT_FONT_OPTION", true, nullptr,
     [](TheApp& a, DocHost& d) { Font(a, d, FontKind::Options, "CTW_ID_EDIT_FONT_OPTION"); }},
    {Cmd::kFontStatus, "CTW_ID_EDIT_FONTFORSTATUS", true, nullptr,
     [](TheApp& a, DocHost& d) { Font(a, d, FontKind::Status, "CTW_ID_EDIT_FONTFORSTATUS"); }},
    {Cmd::kFontProgram, "CTW_ID_EDIT_FONTFORPROGRAM", true, nullptr,
     [](TheApp& a, DocHost& d) { Font(a, d, FontKind::Program, "CTW_ID_EDIT_FONTFORPROGRAM"); }},
    {Cmd::kFontGraph, "CTW_ID_EDIT_FONTFORGRAPH", true, nullptr,
     [](TheApp& a, DocHost& d) { Font(a, d, FontKind::Graphic, "CTW_ID_EDIT_FONTFORGRAPH"); }},
    {Cmd::kRowsPerColumn, "CTW_ID_EDIT_ROWSPERCOLUMN", true, nullptr, RowsPerColumn},
    {Cmd::kNumberFormat, "CTW_ID_GRAPHIC_NUMBER_FORMAT", true, nullptr, NumberFormat},
    {Cmd::kDateFormat, "CTW_ID_EDIT_DATEFORMAT", true, nullptr, DateFormat},
    {Cmd::kDateAngle, "CTW_ID_EDIT_GRAPHICDATEANGLE", true, nullptr, DateAngle},
    {Cmd::kDateRightAlign, "CTW_ID_EDIT_DATE_RIGHT_ALIGN", true,
     [](DocHost& d) { return d.Doc().Graph().gphDRA_.v_; },
     [](TheApp& a, DocHost& d) {
       // The comma operator flips the flag and then yields true, so the toggled options are always
       // stored.
       ChangeGraph(a, d, [](GraphOptions& o) { return o.gphDRA_.v_ = !o.gphDRA_.v_, true; });
     }},
    {Cmd::kRegularSpacing, "CTW_ID_EDIT_GRAPHIC_SPACING", true,
     [](DocHost& d) { return d.Doc().Graph().gphRSp_.v_; },
     [](TheApp& a, DocHost& d) {
       ChangeGraph(a, d, [](GraphOptions& o) { return o.gphRSp_.v_ = !o.gphRSp_.v_, true; });
     }},
    {Cmd::kLineThickness, "CTW_ID_Graph_Line_Thickness", true, nullptr, LineThickness},
    {Cmd::kIntervalsDhms, "CTW_ID_EDIT_TIME_INTERVALS_AS_DHMS", true,
     [](DocHost& d) { return d.Doc().IntervalsAsDhms(); },
     [](TheApp& a, DocHost& d) { Report(a, d.Doc().ToggleIntervalDisplay()); }},
    {Cmd::kModifyAlarm, "CTW_ID_EDIT_MODIFY_THE_ALARM_PROGR", true, nullptr,
     [](TheApp& a, DocHost&) { a.ModifyAlarm(); }},
    {Cmd::kTestAlarm, "CTW_ID_EDIT_TEST_THE_ALARM_PROGR", false, nullptr,
     [](TheApp&, DocHost& d) { d.Doc().TestTheAlarm(); }},
    {StdCmd::kFileSave, "CTW_ID_FILE_SAVE", false, nullptr, [](TheApp& a, DocHost&) { a.Docs().Save(); }},
    {StdCmd::kFileSaveAs, "CTW_ID_FILE_SAVE_AS", false, nullptr,
     [](TheApp& a, DocHost&) { a.Docs().SaveAs(); }},
    {StdCmd::kFileClose, "CTW_ID_FILE_CLOSE", false, nullptr, [](TheApp& a, DocHost&) { a.Docs().Close(); }},
    {Cmd::kRunPending, "", false, nullptr, [](TheApp&, DocHost& d) { d.Doc().RunPending(); }},
};

}  // namespace

const std::vector<DocCommandRow>& DocCommandTable() { return kTable; }

void InstallDocCommands(TheApp& app, DocHost& doc) {
  // The handlers hold references to app and doc, so both must outlive this map; each handler keeps
  // its own copy of its row.
  CommandMap& map = doc.Commands();
  for (const DocCommandRow& row : kTable) {
    map.On(row.id_, [&app, &doc, row] {
      // Every command first shows the menus as they are now.
      app.Frame().RedrawMenu();
      // Only rows marked as needing access are refused, and the refusal comes before any dialog
      // opens.
      if (row.access_ && !doc.Doc().Access()) {
        // Refused for want of a login: the beep, and the status line says what to do.
        app.Refuse(Result::Fail(Reason::NoAccess, L"no access"));
        return;
      }
      row.run_(app, doc);
    });
    map.OnUpdate(row.id_, [&doc, row](CommandState& state) {
      // An empty token skips the lookup, and an empty translation keeps the text the state already
      // holds.
      if (row.token_[0] != '\0') {
        const QString text = MenuText(AppText(row.token_));
        if (!text.isEmpty()) state.text_ = text;
      }
      if (row.checked_ != nullptr) {
        // Only rows with a test become checkable, and every update reads the check mark from the
        // document again.
        state.checkable_ = true;
        state.checked_ = row.checked_(doc);
      }
    });
  }
}

}  // namespace Velmara
