#pragma once
// The four beeps: each its own sound of the desktop's sound theme where the program
// installed the desktop player, the plain bell otherwise.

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

// The freedesktop sound name of a beep: "bell", "dialog-information", "dialog-warning",
// "dialog-error".
const char* BeepSoundName(BeepKind kind);
// Plays BeepSoundName through the desktop's sound theme (libcanberra); false when there is
// no sound server or no such sound, so the bell rings instead.
BeepPlayer DesktopSoundPlayer();

}  // namespace Velmara
