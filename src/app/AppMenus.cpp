#include "app/AppMenus.hpp"

#include "app/ToolIcons.hpp"
#include "framework/StdCommands.hpp"

namespace Velmara {

namespace {

using namespace Menu;

void AddDocumentMenu(MenuTable& t, bool graphic) {
  t.push_back(Popup("&File", "CTW_POP_File"));
  t.push_back(Item(StdCmd::kFileNew, "&New\tCtrl+N", "CTW_ID_FILE_NEW"));
  t.push_back(Item(StdCmd::kFileOpen, "&Open...\tCtrl+O", "CTW_ID_FILE_OPEN"));
  t.push_back(Item(StdCmd::kFileClose, "&Close", "CTW_ID_FILE_CLOSE"));
  t.push_back(Item(StdCmd::kFileSave, "&Save\tCtrl+S", "CTW_ID_FILE_SAVE"));
  t.push_back(Item(StdCmd::kFileSaveAs, "Save &As...", "CTW_ID_FILE_SAVE_AS"));
  t.push_back(Separator());
  t.push_back(Item(StdCmd::kFilePrint, "&Print...\tCtrl+P", "CTW_ID_FILE_PRINT"));
  t.push_back(Item(StdCmd::kFilePrintPreview, "Print Pre&view", "CTW_ID_FILE_PRINT_PREVIEW"));
  t.push_back(Item(StdCmd::kFilePrintSetup, "P&rint Setup...", "CTW_ID_FILE_PRINT_SETUP"));
  t.push_back(Separator());
  t.push_back(RecentFiles());
  t.push_back(Separator());
  t.push_back(Item(StdCmd::kAppExit, "E&xit", "CTW_ID_APP_EXIT"));
  t.push_back(End());

  // Entry 14 of this popup is the Format options sub-popup.
  t.push_back(Popup("&Edit", "CTW_POP_Edit"));
  t.push_back(Item(StdCmd::kEditUndo, "&Undo\tCtrl+Z", "CTW_ID_EDIT_UNDO"));
  t.push_back(Separator());
  t.push_back(Item(StdCmd::kEditCut, "Cu&t\tCtrl+X", "CTW_ID_EDIT_CUT"));
  t.push_back(Item(StdCmd::kEditCopy, "&Copy\tCtrl+C", "CTW_ID_EDIT_COPY"));
  t.push_back(Item(StdCmd::kEditPaste, "&Paste\tCtrl+V", "CTW_ID_EDIT_PASTE"));
  t.push_back(Separator());
  t.push_back(Item(Cmd::kEdit, "&Edit\tCtrl+E", "CTW_ID_EDIT_EDIT"));
  t.push_back(Item(Cmd::kAdd, "&Add\tCtrl+A", "CTW_ID_EDIT_ADD"));
  t.push_back(Item(Cmd::kRemove, "&Remove\tCtrl+R", "CTW_ID_EDIT_REMOVE"));
  t.push_back(Item(Cmd::kProgram, "Progra&m\t Ctrl+M", "CTW_ID_EDIT_PROGRAM"));
  t.push_back(Item(Cmd::kGlobal, "&Global options\tCtrl+G", "CTW_ID_EDIT_GLOBAL"));
  t.push_back(Item(Cmd::kRx, "&Enable periodic rx", "CTW_ID_EDIT_RX"));
  t.push_back(Item(Cmd::kTroubleshoot, "&Troubleshoot serial comm", "CTW_ID_EDIT_TROUBLESHOOT_S_COMM"));
  t.push_back(Separator());
  t.push_back(Popup("&Format options", "CTW_POP_Format_options"));
  t.push_back(Item(Cmd::kFontOptions, "Font for options", "CTW_ID_EDIT_FONT_OPTION"));
  t.push_back(Item(Cmd::kFontStatus, "Font for status", "CTW_ID_EDIT_FONTFORSTATUS"));
  t.push_back(Item(Cmd::kFontProgram, "Font for program", "CTW_ID_EDIT_FONTFORPROGRAM"));
  t.push_back(Item(Cmd::kFontGraph, "Font for graphic", "CTW_ID_EDIT_FONTFORGRAPH"));
  t.push_back(Item(Cmd::kRowsPerColumn, "Rows per column", "CTW_ID_EDIT_ROWSPERCOLUMN"));
  t.push_back(Item(Cmd::kNumberFormat, "Graphic number format", "CTW_ID_GRAPHIC_NUMBER_FORMAT"));
  t.push_back(Item(Cmd::kDateFormat, "Date format", "CTW_ID_EDIT_DATEFORMAT"));
  t.push_back(Item(Cmd::kDateAngle, "Graphic date angle", "CTW_ID_EDIT_GRAPHICDATEANGLE"));
  t.push_back(Item(Cmd::kDateRightAlign, "Date right alignment", "CTW_ID_EDIT_DATE_RIGHT_ALIGN"));
  t.push_back(Item(Cmd::kRegularSpacing, "Graphic regular spacing", "CTW_ID_EDIT_GRAPHIC_SPACING"));
  t.push_back(Item(Cmd::kLineThickness, "Graphic line thickness", "CTW_ID_Graph_Line_Thickness"));
  t.push_back(Item(Cmd::kIntervalsDhms, "Time intervals asdd hh:mm:ss",
                   "CTW_ID_EDIT_TIME_INTERVALS_AS_DHMS"));
  t.push_back(End());
  t.push_back(Item(Cmd::kLanguage, "La&nguage", "CTW_ID_EDIT_LANGUAGE"));
  t.push_back(Item(Cmd::kUserLogin, "User &login", "CTW_ID_EDIT_LOGIN"));
  t.push_back(Item(Cmd::kSupLogin, "Super&visor login", "CTW_ID_EDIT_LOGIN_SUP"));
  t.push_back(Item(Cmd::kChangePass, "Change user password", "CTW_ID_EDIT_CHANGE_PASS"));
  t.push_back(Item(Cmd::kChangePassSup, "Change supervisor password", "CTW_ID_EDIT_CHANGE_PASS_SUP"));
  t.push_back(Item(Cmd::kModifyAlarm, "Modify the alarm program", "CTW_ID_EDIT_MODIFY_THE_ALARM_PROGR"));
  t.push_back(Item(Cmd::kTestAlarm, "Test the alarm program", "CTW_ID_EDIT_TEST_THE_ALARM_PROGR"));
  t.push_back(End());

  t.push_back(Popup("&View", "CTW_POP_View"));
  t.push_back(Item(StdCmd::kViewToolBar, "&Toolbar", "CTW_ID_VIEW_TOOLBAR"));
  t.push_back(Item(StdCmd::kViewStatusBar, "&Status Bar", "CTW_ID_VIEW_STATUS_BAR"));
  t.push_back(Separator());
  t.push_back(Item(Cmd::kViewOptions, "&Options\tAlt+O", "CTW_ID_VIEW_OPTIONS"));
  t.push_back(Item(Cmd::kViewStatus, "&Status\tAlt+S", "CTW_ID_VIEW_STATUS"));
  t.push_back(Item(Cmd::kViewGraphic, "View &Graphic\tAlt+G", "CTW_ID_VIEW_GRAPHIC"));
  t.push_back(Item(Cmd::kRxStatus, "&Receive status\tAlt+R", "CTW_ID_VIEW_RX_STATUS"));
  t.push_back(Item(Cmd::kCloseStatus, "&Close status\tAlt+C", "CTW_ID_VIEW_CLOSE_STATUS"));
  t.push_back(Item(Cmd::kExportExcel, "Export to Exce&l\tAlt+L", "CTW_ID_VIEW_EXPORT_EXCEL"));
  if (graphic) {
    t.push_back(Separator());
    t.push_back(Item(Cmd::kZoomIn, "Zoom +"));
    t.push_back(Item(Cmd::kZoomOut, "Zoom -"));
    t.push_back(Item(Cmd::kZoomReset, "Zoom 0"));
  }
  t.push_back(End());

  t.push_back(Popup("&Window", "CTW_POP_Window"));
  t.push_back(Item(StdCmd::kWindowNew, "&New Window", "CTW_ID_WINDOW_NEW"));
  t.push_back(Item(StdCmd::kWindowCascade, "&Cascade", "CTW_ID_WINDOW_CASCADE"));
  t.push_back(Item(StdCmd::kWindowTile, "&Tile", "CTW_ID_WINDOW_TILE_HORZ"));
  t.push_back(Item(StdCmd::kWindowArrange, "&Arrange Icons", "CTW_ID_WINDOW_ARRANGE"));
  t.push_back(Separator());
  t.push_back(WindowList());
  t.push_back(End());

  t.push_back(Popup("&Help", "CTW_POP_Help"));
  t.push_back(Item(Cmd::kUserManuals, "&Instrument User Manuals", "CTW_ID_INSTRUMENT_USER_MANUALS"));
  t.push_back(Item(Cmd::kProgramHelp, "&Norvane Monitor Help", "CTW_ID_PROGRAM_HELP"));
  t.push_back(Item(StdCmd::kAppAbout, "&About RO Ravovev ...", "CTW_ID_APP_ABOUT"));
  t.push_back(End());
}

MenuTable BuildMain() {
  MenuTable t;
  t.push_back(Popup("&File", "CTW_POP_File"));
  t.push_back(Item(StdCmd::kFileNew, "&New\tCtrl+N", "CTW_ID_FILE_NEW"));
  t.push_back(Item(StdCmd::kFileOpen, "&Open...\tCtrl+O", "CTW_ID_FILE_OPEN"));
  t.push_back(Separator());
  t.push_back(Item(StdCmd::kFilePrintSetup, "P&rint Setup...", "CTW_ID_FILE_PRINT_SETUP"));
  t.push_back(Separator());
  t.push_back(RecentFiles());
  t.push_back(Separator());
  t.push_back(Item(StdCmd::kAppExit, "E&xit", "CTW_ID_APP_EXIT"));
  t.push_back(End());
  t.push_back(Popup("&View", "CTW_POP_View"));
  t.push_back(Item(StdCmd::kViewToolBar, "&Toolbar", "CTW_ID_VIEW_TOOLBAR"));
  t.push_back(Item(StdCmd::kViewStatusBar, "&Status Bar", "CTW_ID_VIEW_STATUS_BAR"));
  t.push_back(End());
  t.push_back(Popup("&Help", "CTW_POP_Help"));
  t.push_back(Item(Cmd::kUserManuals, "&Instrument User Manuals", "CTW_ID_INSTRUMENT_USER_MANUALS"));
  t.push_back(Item(Cmd::kProgramHelp, "&Norvane Monitor Help", "CTW_ID_PROGRAM_HELP"));
  t.push_back(Item(StdCmd::kAppAbout, "&About RO Ravovev ...", "CTW_ID_APP_ABOUT"));
  t.push_back(End());
  return t;
}

}  // namespace

const MenuTable& MainMenu() {
  static const MenuTable table = BuildMain();
  return table;
}

const MenuTable& DocumentMenu() {
  static const MenuTable table = [] {
    MenuTable t;
    AddDocumentMenu(t, false);
    return t;
  }();
  return table;
}

const MenuTable& GraphicMenu() {
  static const MenuTable table = [] {
    MenuTable t;
    AddDocumentMenu(t, true);
    return t;
  }();
  return table;
}

const AccelTable& Accelerators() {
  static const AccelTable table = {
      {QKeySequence(Qt::CTRL | Qt::Key_A), Cmd::kAdd},
      {QKeySequence(Qt::CTRL | Qt::Key_C), StdCmd::kEditCopy},
      {QKeySequence(Qt::CTRL | Qt::Key_E), Cmd::kEdit},
      {QKeySequence(Qt::CTRL | Qt::Key_G), Cmd::kGlobal},
      {QKeySequence(Qt::CTRL | Qt::Key_M), Cmd::kProgram},
      {QKeySequence(Qt::CTRL | Qt::Key_N), StdCmd::kFileNew},
      {QKeySequence(Qt::CTRL | Qt::Key_O), StdCmd::kFileOpen},
      {QKeySequence(Qt::CTRL | Qt::Key_P), StdCmd::kFilePrint},
      {QKeySequence(Qt::CTRL | Qt::Key_R), Cmd::kRemove},
      {QKeySequence(Qt::CTRL | Qt::Key_S), StdCmd::kFileSave},
      {QKeySequence(Qt::CTRL | Qt::Key_Z), StdCmd::kEditUndo},
      {QKeySequence(Qt::CTRL | Qt::Key_X), StdCmd::kEditCut},
      {QKeySequence(Qt::CTRL | Qt::Key_V), StdCmd::kEditPaste},
      {QKeySequence(Qt::ALT | Qt::Key_Backspace), StdCmd::kEditUndo},
      {QKeySequence(Qt::SHIFT | Qt::Key_Delete), StdCmd::kEditCut},
      {QKeySequence(Qt::CTRL | Qt::Key_Insert), StdCmd::kEditCopy},
      {QKeySequence(Qt::SHIFT | Qt::Key_Insert), StdCmd::kEditPaste},
      {QKeySequence(Qt::Key_F6), StdCmd::kNextPane},
      {QKeySequence(Qt::SHIFT | Qt::Key_F6), StdCmd::kPrevPane},
      {QKeySequence(Qt::ALT | Qt::Key_C), Cmd::kCloseStatus},
      {QKeySequence(Qt::ALT | Qt::Key_G), Cmd::kViewGraphic},
      {QKeySequence(Qt::ALT | Qt::Key_L), Cmd::kExportExcel},
      {QKeySequence(Qt::ALT | Qt::Key_O), Cmd::kViewOptions},
      {QKeySequence(Qt::ALT | Qt::Key_R), Cmd::kRxStatus},
      {QKeySequence(Qt::ALT | Qt::Key_S), Cmd::kViewStatus},
  };
  return table;
}

const ToolTable& Tools() {
  // Tips fall back to the English prompts where the dictionary has no text.
  const auto tool = [](int id, ToolDrawing draw, const char* tip, const char* key) {
    return ToolEntry{id, [draw] { return ToolIcon(draw); }, QString::fromUtf8(tip), key};
  };
  static const ToolTable table = {
      tool(StdCmd::kFileNew, &ToolArt::New, "Create a new document", "CTW_TBL_ID_FILE_NEW"),
      tool(StdCmd::kFileOpen, &ToolArt::Open, "Open an existing document", "CTW_TBL_ID_FILE_OPEN"),
      tool(StdCmd::kFileSave, &ToolArt::Save, "Save the active document", "CTW_TBL_ID_FILE_SAVE"),
      ToolEntry{},
      tool(StdCmd::kEditCut, &ToolArt::Cut, "Cut the selection and put it on the Clipboard", "CTW_TBL_ID_EDIT_CUT"),
      tool(StdCmd::kEditCopy, &ToolArt::Copy, "Copy the selection and put it on the Clipboard",
           "CTW_TBL_ID_EDIT_COPY"),
      tool(StdCmd::kEditPaste, &ToolArt::Paste, "Insert Clipboard contents", "CTW_TBL_ID_EDIT_PASTE"),
      ToolEntry{},
      tool(StdCmd::kFilePrint, &ToolArt::Print, "Print the active document", "CTW_TBL_ID_FILE_PRINT"),
      ToolEntry{},
      tool(Cmd::kEdit, &ToolArt::EditInstrument, "Edit a single instrument", "CTW_TBL_ID_EDIT_EDIT"),
      tool(Cmd::kAdd, &ToolArt::AddInstrument, "Add an instrument to the list", "CTW_TBL_ID_EDIT_ADD"),
      tool(Cmd::kRemove, &ToolArt::RemoveInstrument, "Remove an instrument from the list", "CTW_TBL_ID_EDIT_REMOVE"),
      tool(Cmd::kRx, &ToolArt::ReceiveStatus, "Enable | Disable the status reception", "CTW_TBL_ID_EDIT_RX"),
      tool(Cmd::kTroubleshoot, &ToolArt::SerialTroubleshooting, "Enable | Disable serial line troubleshooting",
           "CTW_TBL_ID_EDIT_TROUBLESHOOT_S_COMM"),
      ToolEntry{},
      tool(Cmd::kUserLogin, &ToolArt::Login, "Login / logout", "CTW_TBL_ID_EDIT_LOGIN"),
      tool(Cmd::kLanguage, &ToolArt::Language, "Select the language", "CTW_TBL_ID_EDIT_LANGUAGE"),
      ToolEntry{},
      tool(StdCmd::kAppAbout, &ToolArt::About, "Display program information, version number and copyright",
           "CTW_TBL_ID_APP_ABOUT"),
  };
  return table;
}

}  // namespace Velmara
