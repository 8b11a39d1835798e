#pragma once
// The bodies the remote status serves, built from a snapshot: JSON, the Prometheus text
// format, the pages and their built-in script and style. Pure functions of their inputs.

#include <ctime>
#include <string>
#include <string_view>

#include "http/HttpConfig.hpp"
#include "http/StatusSnapshot.hpp"

namespace Velmara {

std::string JsonEscape(std::string_view text);
std::string HtmlEscape(std::string_view text);
// A label value of the Prometheus text format: backslash, quote and newline escaped.
std::string PromEscape(std::string_view text);

// The class name the page gives a status colour: "grey", "yellow", "red", "green", or
// "text" for any other (the document's text colour).
const char* ColourClass(Rgb colour);

// The line a snapshot is served under: names.line_, else the document's file name without
// its extension; empty with neither.
std::string LineOf(const StatusSnapshot& snapshot, const InstanceNames& names);

// {"line":..,"site":..,"address":..,...}; the site null when none.
std::string InstrumentJson(const StatusSnapshot& snapshot, const InstrumentState& s, const InstanceNames& names = {});
// {"open":..,"reception":..,"document":..,"line":..,"site":..,"language":..,"header":[..],"instruments":[..]}
std::string InstrumentsJson(const StatusSnapshot& snapshot, const InstanceNames& names = {});

// What the process itself reports (Prometheus' usual process metrics).
struct ProcessFigures {
  double cpuSeconds_ = 0;
  double residentBytes_ = 0;
  double virtualBytes_ = 0;
  double openFds_ = 0;
  double startTime_ = 0;
  // The line and the communication threads since the start.
  double serialBytesWritten_ = 0;
  double serialBytesRead_ = 0;
  double executorRestarts_ = 0;
  double schedulerLateness_ = 0;  // seconds, of the last task served on a waited due time
  double lateTasks_ = 0;          // served more than an interval late
};
ProcessFigures ProcessFiguresNow(std::time_t started);

// Every sample carries line= and, when there is one, site=.
std::string MetricsText(const StatusSnapshot& snapshot, std::time_t now, const ProcessFigures& process,
                        const InstanceNames& names = {});

// Healthy: the document is open, the GUI loop ticked within beatLimit seconds and, while
// reception is on with an active instrument, the communication thread reported a result
// within staleLimit seconds (the start counts as one). The text says why not.
struct Health {
  bool ok_ = false;
  std::string text_;
};
Health HealthOf(const StatusSnapshot& snapshot, std::time_t beat, std::time_t started, std::time_t now,
                long beatLimit, long staleLimit);

std::string StatusPage(const StatusSnapshot& snapshot);
std::string InstrumentPage(const StatusSnapshot& snapshot, const InstrumentState& s);
std::string_view PageScript();
std::string_view PageStyle();

}  // namespace Velmara
