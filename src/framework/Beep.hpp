#pragma once
// The four beeps: the system beep, or a short sound where the program configured one.

#include <functional>

namespace Velmara {

enum class BeepKind { Default, Information, Warning, Error };

// Makes the sound of one beep; true when it did. A player that fails or throws falls back
// to the system beep, so a machine without sound never breaks a command.
using BeepPlayer = std::function<bool(BeepKind kind)>;

// Any thread; the sound is made on the GUI thread. Nothing happens without an application.
void Beep(BeepKind kind);
// Installs the sound of the beeps (null: the system beep) and returns the one it replaces.
BeepPlayer SetBeepPlayer(BeepPlayer player);

}  // namespace Velmara
