#pragma once
// The program's six kinds of view, in the order their document templates are registered.

namespace Velmara {

enum class ViewKind { Options, Status, Serial, Graphic, Program, OldOptions };

}  // namespace Velmara
