/*
 * Renders a StatusSnapshot in every form the HTTP side serves: JSON for the API, Prometheus text
 * for metrics, HTML for the status and instrument pages, plus the script and stylesheet those
 * pages load and a health verdict. Each format has its own escaping helper, and InstrumentsJson
 * and MetricsText append into one pre-reserved string. The pages and the script share ids, data
 * attributes and colour class names: the server renders the first view, then the script keeps the
 * same elements current from the JSON API. ProcessFiguresNow gathers process and counter figures
 * that MetricsText prints alongside the snapshot.
 */
#include "http/HttpRender.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "network/CommCounters.hpp"
#include "serial/LineCounters.hpp"

namespace Velmara {

namespace {

// std::to_chars without a format gives the shortest text that reads back to the same double, e.g.
// 0.45 stays "0.45", and 32 bytes hold any such form. NaN is written the way the Prometheus text
// format spells it.
void AppendNumber(std::string& out, double v) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// 24 bytes hold any long long with its sign, which is at most 20 characters.
void AppendInt(std::string& out, long long v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// Escapes backslash, double quote and newline, the characters a Prometheus label value cannot hold
// raw; text with none of them is appended as is.
void AppendPromEscaped(std::string& out, std::string_view text) {
  if (text.find_first_of("\\\"\n") == std::string_view::npos) {
    out += text;
    return;
  }
  for (const char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '"')
      out += "\\\"";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
}

// Checks first whether any character needs escaping, so the common case is one append. Bytes from
// 0x80 up compare as unsigned and pass through, keeping UTF-8 intact.
void AppendJsonEscaped(std::string& out, std::string_view text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\' && c != '<';
  });
  if (plain) {
    out += text;
    return;
  }
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += buf;
        } else if (c == '<') {
          out += "\\u003c";  // never closes a script element
        } else {
          out += c;
        }
    }
  }
}

void JsonString(std::string& out, std::string_view text) {
  out += '"';
  AppendJsonEscaped(out, text);
  out += '"';
}

// A JSON array of texts.
template <std::size_t N>
void JsonStrings(std::string& out, const std::array<std::string, N>& texts) {
  out += '[';
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) out += ',';
    JsonString(out, texts[i]);
  }
  out += ']';
}

// A zero time means never received and becomes null, which the page script shows as ***.
void JsonTime(std::string& out, std::time_t t) {
  if (t == 0)
    out += "null";
  else
    AppendInt(out, static_cast<long long>(t));
}

// Maps the link state number to the key the API returns, using the same numbering as the
// norvane_instrument_link_state help text; numbers outside 0..5 give "unknown".
const char* KindOf(int link) {
  switch (link) {
    case 0: return "to_check";
    case 1: return "not_yet";
    case 2: return "no_link";
    case 3: return "yes_link";
    case 4: return "int_link";
    case 5: return "lost_link";
    default: return "unknown";
  }
}

// Writes one instrument as a JSON object beginning with '{', which InstrumentJson relies on when
// it drops that brace.
void AppendInstrument(std::string& out, const InstrumentState& s) {
  out += "{\"address\":";
  AppendInt(out, s.address_);
  out += ",\"active\":";
  out += s.active_ ? "true" : "false";
  out += ",\"name\":";
  JsonString(out, s.name_);
  out += ",\"model\":";
  JsonString(out, s.model_);
  out += ",\"link\":{\"state\":";
  AppendInt(out, s.link_);
  out += ",\"key\":\"";
  out += KindOf(s.link_);
  out += "\",\"text\":";
  JsonString(out, s.linkText_);
  out += "},\"alarm\":{\"code\":";
  AppendInt(out, s.alarmCode_);
  out += ",\"text\":";
  JsonString(out, s.alarmText_);
  out += "},\"row\":";
  JsonStrings(out, s.row_);
  out += ",\"colours\":[";
  for (std::size_t i = 0; i < s.colours_.size(); ++i) {
    if (i > 0) out += ',';
    out += '"';
    out += ColourClass(s.colours_[i]);
    out += '"';
  }
  out += "],\"lastReadings\":";
  JsonTime(out, s.lastReadings_);
  out += ",\"lastSettings\":";
  JsonTime(out, s.lastSettings_);
  out += ",\"parameters\":[";
  bool first = true;
  for (const auto& p : s.params_) {
    if (!first) out += ',';
    first = false;
    out += "{\"id\":";
    JsonString(out, p.id_);
    out += ",\"label\":";
    JsonString(out, p.label_);
    out += ",\"unit\":";
    JsonString(out, p.unit_);
    out += ",\"kind\":\"";
    out += p.reading_ ? "reading" : "setting";
    out += "\",\"value\":";
    // JSON has no NaN or infinity, so a non-finite value is null like an unreceived one, while the
    // text still shows what was received.
    if (p.received_ && std::isfinite(p.value_))
      AppendNumber(out, p.value_);
    else
      out += "null";
    out += ",\"text\":";
    if (p.received_)
      JsonString(out, p.text_);
    else
      out += "null";
    out += '}';
  }
  out += "]}";
}

// The labels every per-instrument series carries.
std::string InstrumentLabels(const InstrumentState& s) {
  // The address is a plain number and needs no escaping; name and model go through PromEscape.
  return "address=\"" + std::to_string(s.address_) + "\",name=\"" + PromEscape(s.name_) + "\",model=\"" +
         PromEscape(s.model_) + "\"";
}

// Writes the HELP and TYPE lines that must precede a family's samples, once per metric name.
void Family(std::string& out, const char* name, const char* type, const char* help) {
  out += "# HELP ";
  out += name;
  out += ' ';
  out += help;
  out += "\n# TYPE ";
  out += name;
  out += ' ';
  out += type;
  out += '\n';
}

// An empty label set drops the braces, giving "name value".
void Sample(std::string& out, const char* name, const std::string& labels, double value) {
  out += name;
  if (!labels.empty()) {
    out += '{';
    out += labels;
    out += '}';
  }
  out += ' ';
  AppendNumber(out, value);
  out += '\n';
}

// Reads whitespace-separated numbers and keeps the one at index field, e.g. field 1 of "2500 800
// ..." gives 800; a file that cannot be opened gives 0.
double ReadProcNumber(const char* path, int field) {
  std::ifstream in(path);
  double v = 0;
  for (int i = 0; i <= field && in >> v; ++i) {
  }
  return v;
}

}  // namespace

std::string JsonEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendJsonEscaped(out, text);
  return out;
}

// Escapes both quote kinds as well as &, < and >, so the result fits in text and in double- or
// single-quoted attributes.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string PromEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendPromEscaped(out, text);
  return out;
}

// The names returned are the class names PageStyle styles and the page script puts on spans; a
// colour matching none of the four gives "text".
const char* ColourClass(Rgb colour) {
  if (colour == kGrey) return "grey";
  if (colour == kYellow) return "yellow";
  if (colour == kRed) return "red";
  if (colour == kDarkGreen) return "green";
  return "text";
}

// A configured line wins; otherwise the document title's file name without directory or extension
// is used, e.g. "plant/line1.net" gives "line1".
std::string LineOf(const StatusSnapshot& snapshot, const InstanceNames& names) {
  if (!names.line_.empty()) return names.line_;
  return std::filesystem::path(snapshot.title_).stem().string();
}

namespace {

// Writes the "line" and "site" members without braces or a leading comma, so callers place them
// inside their own object; an empty site becomes null.
void AppendNames(std::string& out, const StatusSnapshot& snapshot, const InstanceNames& names) {
  out += "\"line\":";
  JsonString(out, LineOf(snapshot, names));
  out += ",\"site\":";
  if (names.site_.empty())
    out += "null";
  else
    JsonString(out, names.site_);
}

}  // namespace

// The instrument is rendered on its own and appended from its second character, so its fields
// follow the names inside a single object: {"line":...,"site":...,"address":...}.
std::string InstrumentJson(const StatusSnapshot& snapshot, const InstrumentState& s, const InstanceNames& names) {
  std::string instrument;
  AppendInstrument(instrument, s);
  std::string out = "{";
  AppendNames(out, snapshot, names);
  out += ',';
  out.append(instrument, 1);  // its fields, inside the answer's braces
  return out;
}

std::string InstrumentsJson(const StatusSnapshot& snapshot, const InstanceNames& names) {
  std::string out;
  // Reserves about 2 KiB per instrument to avoid regrowth while appending.
  out.reserve(1024 + snapshot.instruments_.size() * 2048);
  out += "{\"open\":";
  out += snapshot.open_ ? "true" : "false";
  out += ",\"reception\":";
  out += snapshot.rxOn_ ? "true" : "false";
  out += ",\"document\":";
  JsonString(out, snapshot.title_);
  out += ',';
  AppendNames(out, snapshot, names);
  out += ",\"language\":";
  JsonString(out, snapshot.language_);
  out += ",\"header\":";
  JsonStrings(out, snapshot.header_);
  out += ",\"instruments\":[";
  for (std::size_t i = 0; i < snapshot.instruments_.size(); ++i) {
    if (i > 0) out += ',';
    AppendInstrument(out, snapshot.instruments_[i]);
  }
  out += "]}";
  return out;
}

ProcessFigures ProcessFiguresNow(std::time_t started) {
  ProcessFigures f;
  rusage use{};
  // CPU time is user plus system time, whole seconds plus microseconds; if getrusage fails,
  // cpuSeconds_ is not set here.
  if (getrusage(RUSAGE_SELF, &use) == 0)
    f.cpuSeconds_ = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                    static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
  // statm gives sizes in pages: field 0 is the total program size and field 1 the resident size,
  // each multiplied by the page size.
  const double page = static_cast<double>(sysconf(_SC_PAGESIZE));
  f.virtualBytes_ = ReadProcNumber("/proc/self/statm", 0) * page;
  f.residentBytes_ = ReadProcNumber("/proc/self/statm", 1) * page;
  std::error_code ec;
  double fds = 0;
  // Open descriptors are counted as entries of /proc/self/fd; an error ends the count with what
  // was seen so far.
  for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec)) ++fds;
  f.openFds_ = fds;
  f.startTime_ = static_cast<double>(started);
  const SerComm::LineCounters& line = SerComm::TheLineCounters();
  // Each counter is loaded relaxed and on its own, so the figures are not a consistent set taken
  // at one instant.
  f.serialBytesWritten_ = static_cast<double>(line.written_.load(std::memory_order_relaxed));
  f.serialBytesRead_ = static_cast<double>(line.read_.load(std::memory_order_relaxed));
  const CommCounters& comm = TheCommCounters();
  f.executorRestarts_ = static_cast<double>(comm.executorRestarts_.load(std::memory_order_relaxed));
  f.schedulerLateness_ = static_cast<double>(comm.lastLateness_.load(std::memory_order_relaxed));
  f.lateTasks_ = static_cast<double>(comm.lateTasks_.load(std::memory_order_relaxed));
  return f;
}

std::string MetricsText(const StatusSnapshot& snapshot, std::time_t now, const ProcessFigures& process,
                        const InstanceNames& names) {
  std::string out;
  // The instance's labels, first on every sample.
  std::string own = "line=\"" + PromEscape(LineOf(snapshot, names)) + "\"";
  if (!names.site_.empty()) own += ",site=\"" + PromEscape(names.site_) + "\"";
  const std::string ownComma = own + ",";
  // Each instrument's full label set is built once here and reused by every per-instrument family
  // below.
  std::vector<std::string> labels;
  labels.reserve(snapshot.instruments_.size());
  std::size_t estimate = 8192;
  for (const auto& s : snapshot.instruments_) {
    labels.push_back(ownComma + InstrumentLabels(s));
    // Per instrument, the estimate leaves room for its parameters plus six other series, each at
    // label length plus 64. For example, 10 parameters and 100-character labels add 16 × 164 =
    // 2624 bytes to the base 8192.
    estimate += (s.params_.size() + 6) * (labels.back().size() + 64);
  }
  out.reserve(estimate);

  Family(out, "norvane_document_open", "gauge", "1 while a network document is open.");
  Sample(out, "norvane_document_open", own, snapshot.open_ ? 1 : 0);
  Family(out, "norvane_reception_enabled", "gauge", "1 while periodic reception is on.");
  Sample(out, "norvane_reception_enabled", own, snapshot.rxOn_ ? 1 : 0);

  Family(out, "norvane_reading", "gauge",
         "Latest received reading; the unit label names its unit (percentages as a 0-1 ratio).");
  for (std::size_t i = 0; i < snapshot.instruments_.size(); ++i) {
    const auto& s = snapshot.instruments_[i];
    for (const auto& p : s.params_) {
      // Settings and readings not yet received are left out rather than written as zero.
      if (!p.reading_ || !p.received_) continue;
      // A percent reading is exported as a ratio: 45 percent gives 0.45 with unit="ratio".
      const bool percent = p.unit_ == "percent";
      // Written in place: a full network has tens of thousands of these lines.
      out += "norvane_reading{";
      out += labels[i];
      out += ",parameter=\"";
      AppendPromEscaped(out, p.id_);
      out += "\",unit=\"";
      out += percent ? std::string_view("ratio") : std::string_view(p.unit_);
      out += "\"} ";
      AppendNumber(out, percent ? p.value_ / 100.0 : p.value_);
      out += '\n';
    }
  }
  Family(out, "norvane_instrument_link_state", "gauge",
         "Link state: 0 to check, 1 not yet, 2 no link, 3 link, 4 intermittent, 5 lost.");
  for (std::size_t i = 0; i < snapshot.instruments_.size(); ++i)
    Sample(out, "norvane_instrument_link_state", labels[i], snapshot.instruments_[i].link_);
  Family(out, "norvane_instrument_link_up", "gauge", "1 while the last exchange with the instrument succeeded.");
  for (std::size_t i = 0; i < snapshot.instruments_.size(); ++i)
    Sample(out, "norvane_instrument_link_up", labels[i], snapshot.instruments_[i].link_ == 3 ? 1 : 0);
  Family(out, "norvane_instrument_lost_link_delay_seconds", "gauge",
         "The document's lost-link delay: failures for longer than it make the link lost (state 5).");
  for (std::size_t i = 0; i < snapshot.instruments_.size(); ++i)
    Sample(out, "norvane_instrument_lost_link_delay_seconds", labels[i],
           static_cast<double>(snapshot.instruments_[i].lostLinkDelay_));
  Family(out, "norvane_instrument_alarm_code", "gauge", "The instrument's alarm code, 0 for none.");
  for (std::size_t i = 0; i < snapshot.instruments_.size(); ++i)
    Sample(out, "norvane_instrument_alarm_code", labels[i], snapshot.instruments_[i].alarmCode_);
  Family(out, "norvane_instrument_last_reception_age_seconds", "gauge",
         "Seconds since the last reception of readings during this run.");
  for (std::size_t i = 0; i < snapshot.instruments_.size(); ++i) {
    const auto& s = snapshot.instruments_[i];
    // Instruments never read during this run are skipped rather than given an age counted from the
    // epoch.
    if (s.lastReadings_ != 0)
      Sample(out, "norvane_instrument_last_reception_age_seconds", labels[i],
             static_cast<double>(now - s.lastReadings_));
  }
  Family(out, "norvane_operations_total", "counter", "Instrument operations by kind and result since the start.");
  // One sample per (kind, result) pair in ops_, each with its own kind and result labels.
  for (const auto& [key, count] : snapshot.ops_)
    Sample(out, "norvane_operations_total", ownComma + "kind=\"" + key.first + "\",result=\"" + key.second + "\"",
           static_cast<double>(count));
  Family(out, "norvane_last_communication_age_seconds", "gauge",
         "Seconds since the communication thread last reported a result.");
  // With no communication result yet, the family has HELP and TYPE lines but no sample.
  if (snapshot.lastComm_ != 0)
    Sample(out, "norvane_last_communication_age_seconds", own, static_cast<double>(now - snapshot.lastComm_));

  Family(out, "norvane_serial_bytes_total", "counter", "Bytes moved on the serial line since the start.");
  Sample(out, "norvane_serial_bytes_total", ownComma + "direction=\"written\"", process.serialBytesWritten_);
  Sample(out, "norvane_serial_bytes_total", ownComma + "direction=\"read\"", process.serialBytesRead_);
  Family(out, "norvane_watchdog_restarts_total", "counter",
         "Communication threads the watchdog started in place of a stuck or ended one.");
  Sample(out, "norvane_watchdog_restarts_total", own, process.executorRestarts_);
  Family(out, "norvane_scheduler_lateness_seconds", "gauge",
         "How late the last task was served after the due time the scheduler waited for.");
  Sample(out, "norvane_scheduler_lateness_seconds", own, process.schedulerLateness_);
  Family(out, "norvane_scheduler_late_tasks_total", "counter",
         "Tasks served more than their interval after their due time: the line cannot keep up.");
  Sample(out, "norvane_scheduler_late_tasks_total", own, process.lateTasks_);

  // The process_ families use the conventional Prometheus process metric names, each carrying the
  // instance labels.
  Family(out, "process_cpu_seconds_total", "counter", "Total user and system CPU time spent in seconds.");
  Sample(out, "process_cpu_seconds_total", own, process.cpuSeconds_);
  Family(out, "process_resident_memory_bytes", "gauge", "Resident memory size in bytes.");
  Sample(out, "process_resident_memory_bytes", own, process.residentBytes_);
  Family(out, "process_virtual_memory_bytes", "gauge", "Virtual memory size in bytes.");
  Sample(out, "process_virtual_memory_bytes", own, process.virtualBytes_);
  Family(out, "process_open_fds", "gauge", "Number of open file descriptors.");
  Sample(out, "process_open_fds", own, process.openFds_);
  Family(out, "process_start_time_seconds", "gauge", "Start time of the process since unix epoch in seconds.");
  Sample(out, "process_start_time_seconds", own, process.startTime_);
  return out;
}

// Checks run in order, and the first failure gives the reason. They are: no open document; a
// main-loop beat older than beatLimit seconds; and, only while reception is on with any active
// instrument, no communication result for over staleLimit seconds.
Health HealthOf(const StatusSnapshot& snapshot, std::time_t beat, std::time_t started, std::time_t now,
                long beatLimit, long staleLimit) {
  if (!snapshot.open_) return {false, "no document is open"};
  if (now - beat > beatLimit)
    return {false, "the main loop has not ticked for " + std::to_string(now - beat) + " s"};
  bool anyActive = false;
  for (const auto& s : snapshot.instruments_) anyActive = anyActive || s.active_;
  if (snapshot.rxOn_ && anyActive) {
    // Measuring from the later of lastComm_ and started gives a fresh process grace: started 1000,
    // lastComm_ 0, now 1050 and staleLimit 60 give 50 s, still healthy.
    const std::time_t last = std::max(snapshot.lastComm_, started);
    if (now - last > staleLimit)
      return {false, "no communication result for " + std::to_string(now - last) + " s"};
  }
  return {true, "ok"};
}

namespace {

// The stylesheet and script come from /static on the same origin, which the
// Content-Security-Policy's 'self' sources admit, and the page carries no inline script or style.
// The language defaults to "en".
std::string PageHead(const StatusSnapshot& snapshot, const std::string& title) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"" + HtmlEscape(snapshot.language_.empty() ? "en" : snapshot.language_) +
                    "\"><head><meta charset=\"utf-8\">"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                    "<title>" + HtmlEscape(title) + "</title>"
                    "<link rel=\"stylesheet\" href=\"/static/status.css\">"
                    "<script src=\"/static/status.js\" defer></script></head>\n";
  return out;
}

// Wraps the escaped text in a span whose classes are badge when asked and always the colour class.
std::string Cell(const std::string& text, Rgb colour, bool badge) {
  return std::string("<td><span class=\"") + (badge ? "badge " : "") + ColourClass(colour) + "\">" +
         HtmlEscape(text) + "</span></td>";
}

// Zero means never and shows "***", as the script's when() does for null; times are local and
// formatted as in the script.
std::string TimeText(std::time_t t) {
  if (t == 0) return "***";
  char buf[32];
  std::tm tm{};
  localtime_r(&t, &tm);
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

}  // namespace

// Only active instruments get a row, as in the script's statusRows, and the cells follow its
// layout: a link to /instrument/ADDRESS, two badge cells, then one plain cell.
std::string StatusPage(const StatusSnapshot& snapshot) {
  const std::string title = "Norvane Monitor" + (snapshot.title_.empty() ? "" : " - " + snapshot.title_);
  std::string out = PageHead(snapshot, title);
  // The table id, data-page and the refresh paragraph are the hooks the page script looks up.
  out += "<body data-page=\"status\"><h1>" + HtmlEscape(title) + "</h1>\n<table id=\"status\"><thead><tr>";
  for (const auto& h : snapshot.header_) out += "<th>" + HtmlEscape(h) + "</th>";
  out += "</tr></thead><tbody>\n";
  for (const auto& s : snapshot.instruments_) {
    if (!s.active_) continue;
    out += "<tr data-address=\"" + std::to_string(s.address_) + "\">";
    out += "<td><a href=\"/instrument/" + std::to_string(s.address_) + "\"><span class=\"" +
           ColourClass(s.colours_[0]) + "\">" + HtmlEscape(s.row_[0]) + "</span></a></td>";
    out += Cell(s.row_[1], s.colours_[1], true);
    out += Cell(s.row_[2], s.colours_[2], true);
    out += Cell(s.row_[3], s.colours_[3], false);
    out += "</tr>\n";
  }
  out += "</tbody></table>\n<p id=\"refresh\" class=\"grey\"></p></body></html>\n";
  return out;
}

// The #summary table must keep its two badge cells first: the script replaces the first two td
// elements there by position, and it finds the time cells by id and the parameter rows by data-id.
std::string InstrumentPage(const StatusSnapshot& snapshot, const InstrumentState& s) {
  // Name and model enter title raw and are escaped wherever title is written into the page.
  const std::string title = std::to_string(s.address_) + " - " + s.name_ + " (" + s.model_ + ")";
  std::string out = PageHead(snapshot, title);
  out += "<body data-page=\"instrument\" data-address=\"" + std::to_string(s.address_) + "\"><p><a href=\"/\">" +
         HtmlEscape(snapshot.title_.empty() ? "Norvane Monitor" : snapshot.title_) + "</a></p><h1>" +
         HtmlEscape(title) + "</h1>\n<table id=\"summary\"><tbody>";
  out += "<tr><th>" + HtmlEscape(snapshot.header_[1]) + "</th>" + Cell(s.row_[1], s.colours_[1], true) + "</tr>";
  out += "<tr><th>" + HtmlEscape(snapshot.header_[2]) + "</th>" + Cell(s.row_[2], s.colours_[2], true) + "</tr>";
  out += "<tr><th>" + HtmlEscape(snapshot.received_[0]) + "</th><td id=\"lastReadings\">" + TimeText(s.lastReadings_) +
         "</td></tr>";
  out += "<tr><th>" + HtmlEscape(snapshot.received_[1]) + "</th><td id=\"lastSettings\">" + TimeText(s.lastSettings_) +
         "</td></tr>";
  out += "</tbody></table>\n<table id=\"parameters\"><tbody>\n";
  for (const auto& p : s.params_) {
    // data-id is escaped for HTML; the script finds the row again with CSS.escape of the same id.
    out += "<tr data-id=\"" + HtmlEscape(p.id_) + "\" class=\"" + (p.reading_ ? "reading" : "setting") + "\"><td>" +
           HtmlEscape(p.label_) + "</td><td class=\"value\">" + HtmlEscape(p.received_ ? p.text_ : "***") +
           "</td></tr>\n";
  }
  out += "</tbody></table>\n<p id=\"refresh\" class=\"grey\"></p></body></html>\n";
  return out;
}

// The next poll is scheduled in finally, so a failed fetch shows its error and polling continues.
// The status table is rebuilt whole, while the instrument page updates its cells in place.
std::string_view PageScript() {
  // Polls the API every two seconds and rewrites the rows with textContent only.
  return R"JS('use strict';
(function () {
  var body = document.body;
  var page = body.getAttribute('data-page');
  var address = body.getAttribute('data-address');
  var url = page === 'instrument' ? '/api/v1/instruments/' + address : '/api/v1/instruments';
  function span(text, cls, badge) {
    var s = document.createElement('span');
    s.className = (badge ? 'badge ' : '') + cls;
    s.textContent = text;
    return s;
  }
  function when(t) {
    if (t === null) return '***';
    var d = new Date(t * 1000);
    function two(n) { return (n < 10 ? '0' : '') + n; }
    return d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + ' ' +
      two(d.getHours()) + ':' + two(d.getMinutes()) + ':' + two(d.getSeconds());
  }
  function statusRows(data) {
    var tbody = document.querySelector('#status tbody');
    var rows = [];
    data.instruments.forEach(function (s) {
      if (!s.active) return;
      var tr = document.createElement('tr');
      tr.setAttribute('data-address', s.address);
      var a = document.createElement('a');
      a.href = '/instrument/' + s.address;
      a.appendChild(span(s.row[0], s.colours[0], false));
      var td = document.createElement('td');
      td.appendChild(a);
      tr.appendChild(td);
      for (var i = 1; i < 4; ++i) {
        td = document.createElement('td');
        td.appendChild(span(s.row[i], s.colours[i], i < 3));
        tr.appendChild(td);
      }
      rows.push(tr);
    });
    tbody.replaceChildren.apply(tbody, rows);
  }
  function instrumentRows(s) {
    var cells = document.querySelectorAll('#summary td');
    cells[0].replaceChildren(span(s.row[1], s.colours[1], true));
    cells[1].replaceChildren(span(s.row[2], s.colours[2], true));
    document.getElementById('lastReadings').textContent = when(s.lastReadings);
    document.getElementById('lastSettings').textContent = when(s.lastSettings);
    s.parameters.forEach(function (p) {
      var tr = document.querySelector('#parameters tr[data-id="' + CSS.escape(p.id) + '"]');
      if (tr) tr.querySelector('.value').textContent = p.text === null ? '***' : p.text;
    });
  }
  function poll() {
    fetch(url, { cache: 'no-store', credentials: 'same-origin' })
      .then(function (r) { if (!r.ok) throw new Error(r.status); return r.json(); })
      .then(function (data) {
        if (page === 'instrument') instrumentRows(data); else statusRows(data);
        document.getElementById('refresh').textContent = when(Math.floor(Date.now() / 1000));
      })
      .catch(function (e) { document.getElementById('refresh').textContent = '*** ' + e.message; })
      .finally(function () { setTimeout(poll, 2000); });
  }
  poll();
})();
)JS";
}

// Badge colours are keyed by the class names ColourClass returns; below 40em the status table
// drops its header and stacks each cell on its own line.
std::string_view PageStyle() {
  return R"CSS(body{font-family:sans-serif;margin:0.5em;color:#000;background:#fff}
h1{font-size:1.2em}
table{border-collapse:collapse;width:100%}
th,td{text-align:left;padding:0.3em 0.5em;border-bottom:1px solid #ddd;vertical-align:top}
a{color:inherit}
.badge{display:inline-block;padding:0.1em 0.4em;border-radius:0.3em;color:#fff}
.badge.grey{background:#808080}.badge.yellow{background:#e0e000;color:#000}
.badge.red{background:#ff0000}.badge.green{background:#008000}.badge.text{color:#000}
span.grey:not(.badge),p.grey{color:#808080}
td.value{text-align:right;white-space:nowrap}
@media (max-width:40em){#status thead{display:none}#status tr{display:block;border-bottom:2px solid #aaa}
#status td{display:block;border:0;padding:0.15em 0.3em}}
)CSS";
}

}  // namespace Velmara
