#pragma once
// The program's menus, accelerators and tool bar as tables; the command numbers are in
// views/ViewCommands.hpp.

#include "framework/MenuTable.hpp"
#include "views/ViewCommands.hpp"

namespace Velmara {

// Menu 128: no document open.
const MenuTable& MainMenu();
// Menu 129 (and 130, 132): the document menu; the Edit popup holds 22 entries.
const MenuTable& DocumentMenu();
// Menu 131: the document menu with the graphic view's zoom commands.
const MenuTable& GraphicMenu();
const AccelTable& Accelerators();
const ToolTable& Tools();

}  // namespace Velmara
