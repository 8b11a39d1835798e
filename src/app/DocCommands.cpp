#include "app/DocCommands.hpp"

#include "app/AppDialogs.hpp"
#include "app/AppMenus.hpp"
#include "app/AppText.hpp"
#include "app/DocHost.hpp"
#include "app/TheApp.hpp"
#include "catalogue/Dictionary.hpp"
#include "document/GraphOptions.hpp"
#include "framework/Beep.hpp"
#include "framework/MainFrame.hpp"
#include "framework/StdCommands.hpp"
#include "network/Scripts.hpp"

namespace Velmara {

namespace {

QWidget* Parent(TheApp& app) { return &app.Frame(); }

QString Title(const char* token) {
  return AppText(token).remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
}

void NotYet(TheApp& app, DocHost&) { app.NotAvailableYet(); }

// The picked instrument, or nothing when the person cancelled.
std::optional<int> Pick(TheApp& app, DocHost& doc) {
  return PickInstrument(Parent(app), doc.Instruments(), 0);
}

void Edit(TheApp& app, DocHost& doc) {
  if (Pick(app, doc)) app.NotAvailableYet();
}

void Add(TheApp& app, DocHost& doc) {
  const auto address = PickInstrument(Parent(app), doc.Instruments(), 1);
  if (!address || doc.Instruments().count(*address) != 0) return;
  const auto code = PickInstrumentType(Parent(app));
  if (!code) return;
  if (!doc.Doc().AddInstrument(*address, *code)) {
    Beep(BeepKind::Error);
    return;
  }
  // The edit dialog follows the addition once it exists.
  app.NotAvailableYet();
}

void Remove(TheApp& app, DocHost& doc) {
  if (const auto address = Pick(app, doc)) doc.Doc().RemoveInstrument(*address);
}

void Program(TheApp& app, DocHost& doc) {
  if (Pick(app, doc)) app.OpenView(ViewKind::Program);
}

void Graphic(TheApp& app, DocHost& doc) {
  if (Pick(app, doc)) app.NotAvailableYet();
}

void ExportExcel(TheApp& app, DocHost& doc) {
  if (Pick(app, doc)) app.NotAvailableYet();
}

void Troubleshoot(TheApp& app, DocHost& doc) {
  if (doc.Doc().ToggleTroubleshoot() && doc.Troubleshoot()) app.OpenView(ViewKind::Serial);
}

void Login(TheApp& app, DocHost& doc, bool supervisor) {
  const bool in = supervisor ? doc.SupervisorLoggedIn() : doc.UserLoggedIn();
  const bool now =
      !in && PasswordCheck(Parent(app), supervisor ? doc.SupervisorPassword() : doc.UserPassword());
  if (supervisor) {
    doc.SetSupervisorLoggedIn(now);
  } else {
    doc.SetUserLoggedIn(now);
  }
}

void ChangePass(TheApp& app, DocHost& doc, bool supervisor) {
  // Marked modified even when the change was refused, as the document always did.
  if (supervisor) {
    doc.SetSupervisorPassword(PasswordChange(Parent(app), doc.SupervisorPassword()));
  } else {
    doc.SetUserPassword(PasswordChange(Parent(app), doc.UserPassword()));
  }
}

void Language(TheApp& app, DocHost& doc) {
  if (const auto language = PickLanguage(Parent(app), CurrentLanguage())) {
    doc.Doc().ChangeLanguage(*language);
  }
}

void Font(TheApp& app, DocHost& doc, int kind, DocSignal signal, const char* token) {
  LOGFONTW& font = kind == 3 ? doc.Graph().gLF_.v_ : doc.ViewFont(kind);
  unsigned long& rgb = kind == 3 ? doc.Graph().gRGB_.v_ : doc.ViewColour(kind);
  if (!PickFont(Parent(app), Title(token), font, rgb)) return;
  doc.MarkModified();
  doc.Doc().Emit(0, signal);
}

void GraphChanged(DocHost& doc) {
  doc.MarkModified();
  doc.Doc().Emit(0, DocSignal::GraphicOption);
}

void RowsPerColumn(TheApp& app, DocHost& doc) {
  if (const auto rows = AskNumber(Parent(app), Title("CTW_ID_EDIT_ROWSPERCOLUMN"), doc.RowsPerColumn(), 1, 1000)) {
    doc.SetRowsPerColumn(*rows);
  }
}

void NumberFormat(TheApp& app, DocHost& doc) {
  std::wstring& format = doc.Graph().gphNFm_.v_;
  if (const auto text = AskText(Parent(app), Title("CTW_ID_GRAPHIC_NUMBER_FORMAT"), QString::fromStdWString(format))) {
    format = text->toStdWString();
    GraphChanged(doc);
  }
}

void DateFormat(TheApp& app, DocHost& doc) {
  CString& format = doc.Graph().dteFmt_.v_;
  const QString now = QString::fromStdWString(format.s_);
  if (const auto text = AskText(Parent(app), Title("CTW_ID_EDIT_DATEFORMAT"), now)) {
    format.s_ = text->toStdWString();
    GraphChanged(doc);
  }
}

void DateAngle(TheApp& app, DocHost& doc) {
  float& angle = doc.Graph().gphDAg_.v_;
  if (const auto value = AskNumber(Parent(app), Title("CTW_ID_EDIT_GRAPHICDATEANGLE"),
                                   static_cast<int>(angle), -90, 90)) {
    angle = static_cast<float>(*value);
    GraphChanged(doc);
  }
}

void LineThickness(TheApp& app, DocHost& doc) {
  float& width = doc.Graph().gphLTh_.v_;
  if (const auto value = AskNumber(Parent(app), Title("CTW_ID_Graph_Line_Thickness"),
                                   static_cast<int>(width), 1, 20)) {
    width = static_cast<float>(*value);
    GraphChanged(doc);
  }
}

const std::vector<DocCommandRow> kTable = {
    {Cmd::kEdit, "CTW_ID_EDIT_EDIT", true, nullptr, Edit},
    {Cmd::kAdd, "CTW_ID_EDIT_ADD", true, nullptr, Add},
    {Cmd::kRemove, "CTW_ID_EDIT_REMOVE", true, nullptr, Remove},
    {Cmd::kGlobal, "CTW_ID_EDIT_GLOBAL", true, nullptr, NotYet},
    {Cmd::kRx, "CTW_ID_EDIT_RX", true, [](DocHost& d) { return d.RxEn(); },
     [](TheApp&, DocHost& d) { d.Doc().ToggleRx(); }},
    {Cmd::kTroubleshoot, "CTW_ID_EDIT_TROUBLESHOOT_S_COMM", true, [](DocHost& d) { return d.Troubleshoot(); },
     Troubleshoot},
    {Cmd::kProgram, "CTW_ID_EDIT_PROGRAM", true, nullptr, Program},
    {Cmd::kViewOptions, "CTW_ID_VIEW_OPTIONS", false, nullptr,
     [](TheApp& a, DocHost&) { a.OpenView(ViewKind::Options); }},
    {Cmd::kViewStatus, "CTW_ID_VIEW_STATUS", false, nullptr,
     [](TheApp& a, DocHost&) { a.OpenView(ViewKind::Status); }},
    {Cmd::kViewGraphic, "CTW_ID_VIEW_GRAPHIC", false, nullptr, Graphic},
    // Taken by the status view; here only while that view is not built.
    {Cmd::kRxStatus, "CTW_ID_VIEW_RX_STATUS", false, nullptr, NotYet},
    {Cmd::kCloseStatus, "CTW_ID_VIEW_CLOSE_STATUS", false, nullptr, NotYet},
    {Cmd::kExportExcel, "CTW_ID_VIEW_EXPORT_EXCEL", false, nullptr, ExportExcel},
    {Cmd::kUserLogin, "CTW_ID_EDIT_LOGIN", false, [](DocHost& d) { return d.UserLoggedIn(); },
     [](TheApp& a, DocHost& d) { Login(a, d, false); }},
    {Cmd::kSupLogin, "CTW_ID_EDIT_LOGIN_SUP", false, [](DocHost& d) { return d.SupervisorLoggedIn(); },
     [](TheApp& a, DocHost& d) { Login(a, d, true); }},
    {Cmd::kChangePass, "CTW_ID_EDIT_CHANGE_PASS", false, nullptr,
     [](TheApp& a, DocHost& d) { ChangePass(a, d, false); }},
    {Cmd::kChangePassSup, "CTW_ID_EDIT_CHANGE_PASS_SUP", false, nullptr,
     [](TheApp& a, DocHost& d) { ChangePass(a, d, true); }},
    {Cmd::kLanguage, "CTW_ID_EDIT_LANGUAGE", true, nullptr, Language},
    {Cmd::kFontOptions, "CTW_ID_EDIT_FONT_OPTION", true, nullptr,
     [](TheApp& a, DocHost& d) { Font(a, d, 0, DocSignal::FontOptions, "CTW_ID_EDIT_FONT_OPTION"); }},
    {Cmd::kFontStatus, "CTW_ID_EDIT_FONTFORSTATUS", true, nullptr,
     [](TheApp& a, DocHost& d) { Font(a, d, 1, DocSignal::FontStatus, "CTW_ID_EDIT_FONTFORSTATUS"); }},
    {Cmd::kFontProgram, "CTW_ID_EDIT_FONTFORPROGRAM", true, nullptr,
     [](TheApp& a, DocHost& d) { Font(a, d, 2, DocSignal::FontProgram, "CTW_ID_EDIT_FONTFORPROGRAM"); }},
    {Cmd::kFontGraph, "CTW_ID_EDIT_FONTFORGRAPH", true, nullptr,
     [](TheApp& a, DocHost& d) { Font(a, d, 3, DocSignal::GraphicOption, "CTW_ID_EDIT_FONTFORGRAPH"); }},
    {Cmd::kRowsPerColumn, "CTW_ID_EDIT_ROWSPERCOLUMN", true, nullptr, RowsPerColumn},
    {Cmd::kNumberFormat, "CTW_ID_GRAPHIC_NUMBER_FORMAT", true, nullptr, NumberFormat},
    {Cmd::kDateFormat, "CTW_ID_EDIT_DATEFORMAT", true, nullptr, DateFormat},
    {Cmd::kDateAngle, "CTW_ID_EDIT_GRAPHICDATEANGLE", true, nullptr, DateAngle},
    {Cmd::kDateRightAlign, "CTW_ID_EDIT_DATE_RIGHT_ALIGN", true,
     [](DocHost& d) { return d.Graph().gphDRA_.v_; },
     [](TheApp&, DocHost& d) {
       d.Graph().gphDRA_.v_ = !d.Graph().gphDRA_.v_;
       GraphChanged(d);
     }},
    {Cmd::kRegularSpacing, "CTW_ID_EDIT_GRAPHIC_SPACING", true,
     [](DocHost& d) { return d.Graph().gphRSp_.v_; },
     [](TheApp&, DocHost& d) {
       d.Graph().gphRSp_.v_ = !d.Graph().gphRSp_.v_;
       GraphChanged(d);
     }},
    {Cmd::kLineThickness, "CTW_ID_Graph_Line_Thickness", true, nullptr, LineThickness},
    {Cmd::kIntervalsDhms, "CTW_ID_EDIT_TIME_INTERVALS_AS_DHMS", true,
     [](DocHost& d) { return d.IntervalsAsDhms(); }, [](TheApp&, DocHost& d) { d.ToggleIntervalsAsDhms(); }},
    {Cmd::kModifyAlarm, "CTW_ID_EDIT_MODIFY_THE_ALARM_PROGR", true, nullptr,
     [](TheApp&, DocHost& d) { EditTheAlarm(d.Doc().Folder()); }},
    {Cmd::kTestAlarm, "CTW_ID_EDIT_TEST_THE_ALARM_PROGR", false, nullptr,
     [](TheApp&, DocHost& d) { d.Doc().TestTheAlarm(); }},
    {StdCmd::kFileSave, "CTW_ID_FILE_SAVE", false, nullptr, [](TheApp& a, DocHost&) { a.SaveDocument(); }},
    {StdCmd::kFileSaveAs, "CTW_ID_FILE_SAVE_AS", false, nullptr,
     [](TheApp& a, DocHost&) { a.SaveDocumentAs(); }},
    {StdCmd::kFileClose, "CTW_ID_FILE_CLOSE", false, nullptr, [](TheApp& a, DocHost&) { a.CloseDocument(); }},
    {Cmd::kRunPending, "", false, nullptr, [](TheApp&, DocHost& d) { d.Doc().RunPending(); }},
};

}  // namespace

const std::vector<DocCommandRow>& DocCommandTable() { return kTable; }

void InstallDocCommands(TheApp& app, DocHost& doc) {
  CommandMap& map = doc.Commands();
  for (const DocCommandRow& row : kTable) {
    map.On(row.id_, [&app, &doc, row] {
      // Every command first shows the menus as they are now.
      app.Frame().RedrawMenu();
      if (row.access_ && !doc.Doc().Access()) {
        // Refused for want of a login: a beep says so, where a silent menu looked broken.
        Beep(BeepKind::Error);
        return;
      }
      row.run_(app, doc);
    });
    map.OnUpdate(row.id_, [&doc, row](CommandState& state) {
      if (row.token_[0] != '\0') {
        const QString text = MenuText(AppText(row.token_));
        if (!text.isEmpty()) state.text_ = text;
      }
      if (row.checked_ != nullptr) {
        state.checkable_ = true;
        state.checked_ = row.checked_(doc);
      }
    });
  }
}

}  // namespace Velmara
