#pragma once
// The program without windows: what a plant runs as a service.

#include <filesystem>
#include <optional>
#include <string>

#include "app/HeadlessLoop.hpp"

namespace Velmara {

// Takes the single-instance lock, opens the logs beside the program, loads the catalogue,
// opens the document and runs its communication, registrations, alarms and scripts until
// SIGINT or SIGTERM; then closes the document and writes the stop line. Link-state changes,
// alarms and failed registrations are printed to standard output. Returns the exit code:
// 0 after a clean end, 1 when the program could not start (the reason on stderr). The
// loop is made by the caller before anything else, so an early SIGTERM is kept for it.
// Opens the error, activity and serial logs beside the program and writes the start line.
void OpenProgramLogs();

// http: the value of --http (see RemoteStatus::Start).
int RunHeadless(const std::filesystem::path& document, HeadlessLoop& loop,
                const std::optional<std::string>& http = std::nullopt);

}  // namespace Velmara
