/*
 * Gives each of the program's own commands one named integer constant inside namespace Cmd, so the
 * menus and the views refer to the same value by name. The constants are inline constexpr, so
 * every file that includes this header shares one definition and can use the values as switch
 * cases.
 */
#pragma once
// The program's own command numbers (the framework's standard ones are in
// framework/StdCommands.hpp), in one place for the menus and the views that handle them.

namespace Velmara {

namespace Cmd {
// kRunPending lies far below the rest, which start at 32771; a new command needs a value that no
// other name in this list holds.
inline constexpr int kRunPending = 136;
inline constexpr int kEdit = 32771;
inline constexpr int kAdd = 32772;
inline constexpr int kRemove = 32773;
inline constexpr int kGlobal = 32774;
inline constexpr int kRx = 32775;
inline constexpr int kTroubleshoot = 32776;
inline constexpr int kProgram = 32777;
inline constexpr int kViewOptions = 32800;
inline constexpr int kViewStatus = 32801;
inline constexpr int kViewGraphic = 32802;
inline constexpr int kRxStatus = 32803;
inline constexpr int kCloseStatus = 32804;
inline constexpr int kFontOptions = 32805;
inline constexpr int kFontStatus = 32806;
inline constexpr int kFontGraph = 32807;
inline constexpr int kUserLogin = 32808;
inline constexpr int kChangePass = 32809;
// The numbers are not consecutive: 32810 and 32811, 32822 to 32850 and everything above 32860 are
// held by no name here.
inline constexpr int kLineThickness = 32812;
inline constexpr int kDateFormat = 32813;
inline constexpr int kDateAngle = 32814;
inline constexpr int kDateRightAlign = 32815;
inline constexpr int kNumberFormat = 32816;
inline constexpr int kRegularSpacing = 32817;
inline constexpr int kZoomIn = 32818;
inline constexpr int kZoomOut = 32819;
inline constexpr int kZoomReset = 32820;
inline constexpr int kLanguage = 32821;
inline constexpr int kFontProgram = 32851;
inline constexpr int kChangePassSup = 32852;
inline constexpr int kSupLogin = 32853;
inline constexpr int kRowsPerColumn = 32854;
inline constexpr int kIntervalsDhms = 32855;
inline constexpr int kUserManuals = 32856;
inline constexpr int kModifyAlarm = 32857;
inline constexpr int kTestAlarm = 32858;
inline constexpr int kProgramHelp = 32859;
inline constexpr int kExportExcel = 32860;
}  // namespace Cmd

}  // namespace Velmara
