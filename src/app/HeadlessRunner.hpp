#pragma once
// The program without windows: what a plant runs as a service.

#include <filesystem>

namespace Velmara {

// Takes the single-instance lock, opens the logs beside the program, loads the catalogue,
// opens the document and runs its communication, registrations, alarms and scripts until
// SIGINT or SIGTERM; then closes the document and writes the stop line. Returns the exit
// code: 0 after a clean end, 1 when the program could not start (the reason on stderr).
int RunHeadless(const std::filesystem::path& document);

}  // namespace Velmara
