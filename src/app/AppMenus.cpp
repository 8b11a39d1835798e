/*
 * Builds the program's menus, accelerator keys and tool bar as data tables that the framework
 * turns into the windows' menus. Small functions each return a run of entries. PopupOf wraps runs
 * between a popup title and End(), and Join lays runs and popups end to end into one menu. The
 * public functions build each table once, on their first call, in a function-local static and hand
 * out a reference to it. Each entry carries a command number, an English text and a dictionary
 * token.
 */
#include "app/AppMenus.hpp"

#include "app/ToolIcons.hpp"
#include "framework/StdCommands.hpp"

namespace Velmara {

namespace {

using namespace Menu;

// Menus are put together from runs of entries, so the runs that several menus share are
// written once.
MenuTable Join(std::initializer_list<MenuTable> runs) {
  // Runs are copied in the order given, so a menu lists them exactly as the initializer list names
  // them; an empty run adds nothing.
  MenuTable t;
  for (const MenuTable& run : runs) t.insert(t.end(), run.begin(), run.end());
  return t;
}

// The title goes in front and End() after the last run, so every popup is closed by its own End().
// A popup nested in a run, as Format options is in Edit, keeps its own title and End() inside the
// outer pair.
MenuTable PopupOf(MenuEntry title, std::initializer_list<MenuTable> runs) {
  MenuTable t = Join(runs);
  t.insert(t.begin(), std::move(title));
  t.push_back(End());
  return t;
}

// New and Open start every File popup, with or without a document.
MenuTable FileStart() {
  return {Item(StdCmd::kFileNew, "&New\tCtrl+N", "CTW_ID_FILE_NEW"),
          Item(StdCmd::kFileOpen, "&Open...\tCtrl+O", "CTW_ID_FILE_OPEN")};
}

// The closing part of every File popup: the recent-file list sits between two separators, and Exit
// always comes last.
MenuTable FileEnd() {
  return {Item(StdCmd::kFilePrintSetup, "P&rint Setup...", "CTW_ID_FILE_PRINT_SETUP"), Separator(), RecentFiles(),
          Separator(), Item(StdCmd::kAppExit, "E&xit", "CTW_ID_APP_EXIT")};
}

// Commands that need an open document; only the document menus put them between FileStart and
// FileEnd.
MenuTable DocumentFile() {
  return {Item(StdCmd::kFileClose, "&Close", "CTW_ID_FILE_CLOSE"),
          Item(StdCmd::kFileSave, "&Save\tCtrl+S", "CTW_ID_FILE_SAVE"),
          Item(StdCmd::kFileSaveAs, "Save &As...", "CTW_ID_FILE_SAVE_AS"),
          Separator(),
          Item(StdCmd::kFilePrint, "&Print...\tCtrl+P", "CTW_ID_FILE_PRINT"),
          Item(StdCmd::kFilePrintPreview, "Print Pre&view", "CTW_ID_FILE_PRINT_PREVIEW")};
}

// A complete popup rather than a plain run, so wherever a run list includes it, it nests as one
// sub-popup.
MenuTable FormatOptions() {
  return PopupOf(
      Popup("&Format options", "CTW_POP_Format_options"),
      {{Item(Cmd::kFontOptions, "Font for options", "CTW_ID_EDIT_FONT_OPTION"),
        Item(Cmd::kFontStatus, "Font for status", "CTW_ID_EDIT_FONTFORSTATUS"),
        Item(Cmd::kFontProgram, "Font for program", "CTW_ID_EDIT_FONTFORPROGRAM"),
        Item(Cmd::kFontGraph, "Font for graphic", "CTW_ID_EDIT_FONTFORGRAPH"),
        Item(Cmd::kRowsPerColumn, "Rows per column", "CTW_ID_EDIT_ROWSPERCOLUMN"),
        Item(Cmd::kNumberFormat, "Graphic number format", "CTW_ID_GRAPHIC_NUMBER_FORMAT"),
        Item(Cmd::kDateFormat, "Date format", "CTW_ID_EDIT_DATEFORMAT"),
        Item(Cmd::kDateAngle, "Graphic date angle", "CTW_ID_EDIT_GRAPHICDATEANGLE"),
        Item(Cmd::kDateRightAlign, "Date right alignment", "CTW_ID_EDIT_DATE_RIGHT_ALIGN"),
        Item(Cmd::kRegularSpacing, "Graphic regular spacing", "CTW_ID_EDIT_GRAPHIC_SPACING"),
        Item(Cmd::kLineThickness, "Graphic line thickness", "CTW_ID_Graph_Line_Thickness"),
        Item(Cmd::kIntervalsDhms, "Time intervals asdd hh:mm:ss", "CTW_ID_EDIT_TIME_INTERVALS_AS_DHMS")}});
}

// Entry 14 of this popup is the Format options sub-popup.
MenuTable EditPopup() {
  // Three runs: the editing and instrument commands, the Format options sub-popup, then the
  // language, login, password and alarm commands. The text after a tab shows a key that
  // Accelerators binds.
  return PopupOf(
      Popup("&Edit", "CTW_POP_Edit"),
      {{Item(StdCmd::kEditUndo, "&Undo\tCtrl+Z", "CTW_ID_EDIT_UNDO"), Separator(),
        Item(StdCmd::kEditCut, "Cu&t\tCtrl+X", "CTW_ID_EDIT_CUT"),
        Item(StdCmd::kEditCopy, "&Copy\tCtrl+C", "CTW_ID_EDIT_COPY"),
        Item(StdCmd::kEditPaste, "&Paste\tCtrl+V", "CTW_ID_EDIT_PASTE"), Separator(),
        Item(Cmd::kEdit, "&Edit\tCtrl+E", "CTW_ID_EDIT_EDIT"), Item(Cmd::kAdd, "&Add\tCtrl+A", "CTW_ID_EDIT_ADD"),
        Item(Cmd::kRemove, "&Remove\tCtrl+R", "CTW_ID_EDIT_REMOVE"),
        Item(Cmd::kProgram, "Progra&m\t Ctrl+M", "CTW_ID_EDIT_PROGRAM"),
        Item(Cmd::kGlobal, "&Global options\tCtrl+G", "CTW_ID_EDIT_GLOBAL"),
        Item(Cmd::kRx, "&Enable periodic rx", "CTW_ID_EDIT_RX"),
        Item(Cmd::kTroubleshoot, "&Troubleshoot serial comm", "CTW_ID_EDIT_TROUBLESHOOT_S_COMM"), Separator()},
       FormatOptions(),
       {Item(Cmd::kLanguage, "La&nguage", "CTW_ID_EDIT_LANGUAGE"),
        Item(Cmd::kUserLogin, "User &login", "CTW_ID_EDIT_LOGIN"),
        Item(Cmd::kSupLogin, "Super&visor login", "CTW_ID_EDIT_LOGIN_SUP"),
        Item(Cmd::kChangePass, "Change user password", "CTW_ID_EDIT_CHANGE_PASS"),
        Item(Cmd::kChangePassSup, "Change supervisor password", "CTW_ID_EDIT_CHANGE_PASS_SUP"),
        Item(Cmd::kModifyAlarm, "Modify the alarm program", "CTW_ID_EDIT_MODIFY_THE_ALARM_PROGR"),
        Item(Cmd::kTestAlarm, "Test the alarm program", "CTW_ID_EDIT_TEST_THE_ALARM_PROGR")}});
}

// The View popups of all three menus start with these two bar toggles.
MenuTable Bars() {
  return {Item(StdCmd::kViewToolBar, "&Toolbar", "CTW_ID_VIEW_TOOLBAR"),
          Item(StdCmd::kViewStatusBar, "&Status Bar", "CTW_ID_VIEW_STATUS_BAR")};
}

// The document views' commands; the leading separator parts them from the bar toggles.
MenuTable DocumentViews() {
  return {Separator(),
          Item(Cmd::kViewOptions, "&Options\tAlt+O", "CTW_ID_VIEW_OPTIONS"),
          Item(Cmd::kViewStatus, "&Status\tAlt+S", "CTW_ID_VIEW_STATUS"),
          Item(Cmd::kViewGraphic, "View &Graphic\tAlt+G", "CTW_ID_VIEW_GRAPHIC"),
          Item(Cmd::kRxStatus, "&Receive status\tAlt+R", "CTW_ID_VIEW_RX_STATUS"),
          Item(Cmd::kCloseStatus, "&Close status\tAlt+C", "CTW_ID_VIEW_CLOSE_STATUS"),
          Item(Cmd::kExportExcel, "Export to Exce&l\tAlt+L", "CTW_ID_VIEW_EXPORT_EXCEL")};
}

// These three items are given no dictionary token, unlike the other items here.
MenuTable Zoom() {
  return {Separator(), Item(Cmd::kZoomIn, "Zoom +"), Item(Cmd::kZoomOut, "Zoom -"), Item(Cmd::kZoomReset, "Zoom 0")};
}

// WindowList() comes last, below a separator.
MenuTable WindowPopup() {
  return PopupOf(Popup("&Window", "CTW_POP_Window"),
                 {{Item(StdCmd::kWindowNew, "&New Window", "CTW_ID_WINDOW_NEW"),
                   Item(StdCmd::kWindowCascade, "&Cascade", "CTW_ID_WINDOW_CASCADE"),
                   Item(StdCmd::kWindowTile, "&Tile", "CTW_ID_WINDOW_TILE_HORZ"),
                   Item(StdCmd::kWindowArrange, "&Arrange Icons", "CTW_ID_WINDOW_ARRANGE"), Separator(),
                   WindowList()}});
}

// All three menus use this same Help popup.
MenuTable HelpPopup() {
  return PopupOf(Popup("&Help", "CTW_POP_Help"),
                 {{Item(Cmd::kUserManuals, "&Instrument User Manuals", "CTW_ID_INSTRUMENT_USER_MANUALS"),
                   Item(Cmd::kProgramHelp, "&Norvane Monitor Help", "CTW_ID_PROGRAM_HELP"),
                   Item(StdCmd::kAppAbout, "&About RO Ravovev ...", "CTW_ID_APP_ABOUT")}});
}

// The file commands of a menu: New and Open, what the menu adds, then printer set-up, the
// recent files and Exit.
MenuTable FilePopup(const MenuTable& middle) {
  // Example: MainMenu passes a lone separator, giving New, Open, a separator, Print Setup, a
  // separator, the recent files, a separator and Exit.
  return PopupOf(Popup("&File", "CTW_POP_File"), {FileStart(), middle, FileEnd()});
}

// Menus 129 to 132; the graphic view's adds the zoom commands to View.
MenuTable DocumentMenuOf(bool graphic) {
  // With graphic false the ternary yields an empty table, which Join skips, so View ends at Export
  // to Excel. With true it ends with a separator and Zoom +, Zoom - and Zoom 0.
  return Join({FilePopup(DocumentFile()), EditPopup(),
               PopupOf(Popup("&View", "CTW_POP_View"), {Bars(), DocumentViews(), graphic ? Zoom() : MenuTable{}}),
               WindowPopup(), HelpPopup()});
}

}  // namespace

// With no document open, the menu has only File, a View popup with the two bars, and Help.
const MenuTable& MainMenu() {
  static const MenuTable table =
      Join({FilePopup({Separator()}), PopupOf(Popup("&View", "CTW_POP_View"), {Bars()}), HelpPopup()});
  return table;
}

// Built once. This menu and GraphicMenu build their Edit, Window and Help popups from the same
// functions, so a change there reaches both.
const MenuTable& DocumentMenu() {
  static const MenuTable table = DocumentMenuOf(false);
  return table;
}

// Differs from DocumentMenu only in the zoom entries at the end of View.
const MenuTable& GraphicMenu() {
  static const MenuTable table = DocumentMenuOf(true);
  return table;
}

// Every Ctrl and Alt key here matches a key hint written after a tab in the menu texts.
// Alt+Backspace, Shift+Delete, Ctrl+Insert and Shift+Insert give Undo, Cut, Copy and Paste a
// second key. F6 and Shift+F6 have no menu entry.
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

// A default ToolEntry{} sits between the groups of tool rows. Each other row gives the command
// number, the drawing function, the English tip and the dictionary token.
const ToolTable& Tools() {
  // Tips fall back to the English prompts where the dictionary has no text.
  const auto tool = [](int id, ToolDrawing draw, const char* tip, const char* key) {
    // The icon is not drawn here: the entry keeps a function that calls ToolIcon(draw) when asked,
    // with draw copied into it.
    return ToolEntry{id, [draw] { return ToolIcon(draw); }, QString::fromUtf8(tip), key};
  };
  // Built on the first call only; later calls return the same table and never run the tool helper
  // again.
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
