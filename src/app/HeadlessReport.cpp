/*
 * Turns document signals and alarm calls into time-stamped lines on the given stream. OnSignal
 * acts only on poll results. It reads the instrument's link state and options from the document.
 * It prints a link line only when that state differs from the last one printed for the address,
 * which links_ keeps. A failed registration adds a line of its own. OnAlarm prints every call, and
 * Line puts the time stamp first and flushes each line with std::endl.
 */
#include "app/HeadlessReport.hpp"

#include "base/TimeStamp.hpp"
#include "base/Utf8.hpp"
#include "document/VlxDoc.hpp"

namespace Velmara {

namespace {

// Fixed English names: the journal is read by people and scripts alike.
const char* LinkName(InstrLink link) {
  switch (link) {
    case LS_to_check: return "to check";
    case LS_not_yet: return "not yet";
    case LS_no_link: return "no link";
    case LS_yes_link: return "yes link";
    case LS_int_link: return "interrupted link";
    case LS_lost_link: return "lost link";
  }
  return "unknown";
}

std::string Instrument(int address, const std::wstring& name) {
  return "instrument " + std::to_string(address) + " \"" + ToUtf8(name) + "\"";
}

// Relies on the enum order: every signal declared from RxOk through RhKo counts as a poll result,
// and OnSignal ignores any other.
bool IsResult(DocSignal s) { return s >= DocSignal::RxOk && s <= DocSignal::RhKo; }

}  // namespace

std::string LinkLine(int address, const std::wstring& name, InstrLink link) {
  return Instrument(address, name) + ": link " + LinkName(link);
}

std::string AlarmLine(const AlarmCall& call) {
  const std::string state = call.on ? "alarm start: " : "alarm end: ";
  switch (call.type) {
    case AT_blackout: return state + "network blackout";
    // A lost-link alarm names the instrument but leaves out the code and text that every other
    // non-blackout alarm carries.
    case AT_lost_link: return state + "lost link, " + Instrument(call.address, call.name);
    default: break;
  }
  return state + Instrument(call.address, call.name) + ", code " + std::to_string(call.code) + " " +
         ToUtf8(call.text);
}

std::string RegistrationFailedLine(int address, const std::wstring& name, bool readings) {
  return Instrument(address, name) + (readings ? ": registration of readings failed"
                                               : ": registration of settings failed");
}

void HeadlessReport::OnSignal(int address, DocSignal signal) {
  if (!IsResult(signal)) return;
  const auto link = doc_.LinkState(address);
  const auto options = doc_.NodeOptions(address);
  if (!link || !options) return;
  // try_emplace inserts only for an unseen address, so fresh forces the first line even for
  // LS_to_check. Address 5's first result prints "link to check"; a second result with the same
  // state prints nothing.
  auto [last, fresh] = links_.try_emplace(address, LS_to_check);
  if (fresh || last->second != *link) {
    last->second = *link;
    Line(LinkLine(address, options->nm_, *link));
  }
  // RgKo reports the readings registration and RhKo the settings one, so readings is true only for
  // RgKo.
  if (signal == DocSignal::RgKo || signal == DocSignal::RhKo)
    Line(RegistrationFailedLine(address, options->nm_, signal == DocSignal::RgKo));
}

void HeadlessReport::OnAlarm(const AlarmCall& call) { Line(AlarmLine(call)); }

void HeadlessReport::Line(const std::string& text) {
  out_ << TimeStampTextA() << " " << text << std::endl;
}

}  // namespace Velmara
