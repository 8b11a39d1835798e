#pragma once
// What the program without windows prints to standard output, so that a terminal or the
// journal shows what happens: link-state changes, alarm starts and ends, and failed
// registrations; nothing for a successful poll. One line each, time-stamped.

#include <map>
#include <ostream>
#include <string>

#include "network/DocSignal.hpp"
#include "network/InstrLink.hpp"
#include "network/Scripts.hpp"

namespace Velmara {

class VlxDoc;

// The lines themselves, without the time stamp.
std::string LinkLine(int address, const std::wstring& name, InstrLink link);
std::string AlarmLine(const AlarmCall& call);
std::string RegistrationFailedLine(int address, const std::wstring& name, bool readings);

// Watches one document on the GUI thread: connect OnSignal to its change signal and
// OnAlarm to its alarm observer.
class HeadlessReport {
 public:
  HeadlessReport(const VlxDoc& doc, std::ostream& out) : doc_(doc), out_(out) {}

  void OnSignal(int address, DocSignal signal);
  void OnAlarm(const AlarmCall& call);

 private:
  void Line(const std::string& text);

  const VlxDoc& doc_;
  std::ostream& out_;
  std::map<int, InstrLink> links_;  // the last state printed per address
};

}  // namespace Velmara
