/*
 * Simulates a bus of instruments behind one serial port. Serve() reads request records byte by
 * byte, Respond() builds each answer from the addressed instrument's readings and settings images,
 * and Write() sends the answer paced at the configured baud rate. A per-instrument fault spoils
 * answers in a chosen way, and a Late fault holds an answer in a queue that Serve() sends when it
 * is due, while it keeps answering other requests. When an answer hands the PC a whole readings
 * image, Journalise() passes it to the journal callback, marked uncertain when a late answer may
 * have crossed it. One mutex guards the instruments, the callbacks and the late-send time, and
 * callbacks run after it is released.
 */
#include "serial/sim/SimEngine.hpp"

#include <algorithm>
#include <cctype>
#include <exception>
#include <thread>

#include "serial/HexRec.hpp"
#include "serial/Operations.hpp"
#include "serial/Parity.hpp"
#include "values/IntText.hpp"

namespace Velmara::Sim {

using IntelHex::HexRec;
using Clock = std::chrono::steady_clock;

// How long a late answer may wait in the PC's input and be taken for the next answer.
constexpr std::chrono::seconds kLateCrossing{3};

// Names must match exactly, so "Block" or an unknown name gives an empty result.
std::optional<FaultKind> FaultKindFromName(std::string_view name) {
  struct Named {
    std::string_view name;
    FaultKind kind;
  };
  static constexpr Named kNames[] = {{"none", FaultKind::None},           {"silent", FaultKind::Silent},
                                     {"noise", FaultKind::Noise},         {"parity", FaultKind::Parity},
                                     {"block", FaultKind::WrongBlock},    {"truncated", FaultKind::Truncated},
                                     {"late", FaultKind::Late},           {"lowercase", FaultKind::LowerCase},
                                     {"oversized", FaultKind::Oversized}, {"cut", FaultKind::Cut}};
  for (const auto& n : kNames)
    if (n.name == name) return n.kind;
  return std::nullopt;
}

namespace {

// A record text without range checks, so that a fault can announce 17 data bytes.
std::string RecordText(int address, int type, const std::vector<std::uint8_t>& data) {
  // The length byte and both address bytes count in the sum as they do on the line; the length
  // comes from data.size() unchecked, so a fault can announce more data than a valid record holds.
  unsigned sum = static_cast<unsigned>(data.size()) + (static_cast<unsigned>(address) >> 8) +
                 (static_cast<unsigned>(address) & 0xFF) + static_cast<unsigned>(type);
  std::string text = ":" + int2hex(static_cast<long long>(data.size()), 2) + int2hex(address, 4) + int2hex(type, 2);
  for (std::uint8_t b : data) {
    sum += b;
    text += int2hex(b, 2);
  }
  // Two's complement of the byte sum: one data byte 0x05 at address 0x0012, type 0, sums to
  // 1+0x12+5 = 24, giving 232, "E8"; the outer % 256 makes a sum that is a multiple of 256 give
  // 00, not 100.
  return text + int2hex((256 - sum % 256) % 256, 2);
}

// Printable form of wire bytes for the trace.
std::string Printable(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    // Any other byte shows as its hex code, e.g. 0x07 as "<07>".
    if (c >= 0x20 && c < 0x7F) {
      out += ch;
    } else {
      out += "<" + int2hex(c, 2) + ">";
    }
  }
  return out;
}

}  // namespace

// started_ is the origin of the model clock when options_.clock is not given.
SimEngine::SimEngine(SimOptions options) : options_(options), started_(Clock::now()) {}

void SimEngine::AddInstrument(int address, VUC readings, VUC settings) {
  std::lock_guard lock(mutex_);
  // operator[] creates the entry, or replaces both images of an existing one while keeping its
  // model and fault.
  Instrument& in = instruments_[address];
  in.readings = std::move(readings);
  in.settings = std::move(settings);
}

void SimEngine::SetReadingsModel(int address, ReadingsModel model) {
  std::lock_guard lock(mutex_);
  // An unknown address gets an entry with empty images, whose requests get no answer until
  // AddInstrument fills them.
  instruments_[address].model = std::move(model);
}

void SimEngine::SetFault(int address, Fault fault) {
  std::lock_guard lock(mutex_);
  instruments_[address].fault = fault;
}

void SimEngine::SetTrace(Trace trace) {
  std::lock_guard lock(mutex_);
  trace_ = std::move(trace);
}

void SimEngine::SetJournal(Journal journal) {
  std::lock_guard lock(mutex_);
  journal_ = std::move(journal);
}

void SimEngine::SetFaultAll(Fault fault) {
  std::lock_guard lock(mutex_);
  // Only instruments that exist now get the fault; later ones start with the default.
  for (auto& [address, in] : instruments_) in.fault = fault;
}

VUC SimEngine::Readings(int address) const {
  std::lock_guard lock(mutex_);
  const auto it = instruments_.find(address);
  return it == instruments_.end() ? VUC{} : it->second.readings;
}

VUC SimEngine::Settings(int address) const {
  std::lock_guard lock(mutex_);
  const auto it = instruments_.find(address);
  return it == instruments_.end() ? VUC{} : it->second.settings;
}

void SimEngine::TraceLine(const std::string& line) {
  // The callback is copied under the lock and called without it, so the mutex is not held while
  // the trace runs.
  Trace trace;
  {
    std::lock_guard lock(mutex_);
    trace = trace_;
  }
  if (trace) trace(line);
}

std::chrono::nanoseconds SimEngine::CharTime() const {
  // Ten bit times per character: 10'000'000'000 ns / 9600 baud = 1,041,666 ns, about 1.04 ms; baud
  // 0 gives zero, which turns pacing off.
  if (options_.baud == 0) return std::chrono::nanoseconds(0);
  return std::chrono::nanoseconds(10'000'000'000LL / options_.baud);
}

SimEngine::Answer SimEngine::Respond(const std::string& received) {
  // stuck_ silences the whole line at once.
  if (stuck_.load()) return {};
  const HexRec rec = HexRec::Parse(received);
  if (!rec.valid()) return {};
  std::lock_guard lock(mutex_);
  // Instruments are keyed by record address minus kAddressBase.
  const auto it = instruments_.find(rec.address() - SerComm::kAddressBase);
  if (it == instruments_.end()) return {};
  Instrument& in = it->second;
  const FaultKind fault = in.fault.kind;
  if (fault == FaultKind::Silent) return {};

  const auto& d = rec.data();
  std::string text;
  Answer answer;
  switch (rec.type()) {
    case SerComm::kRequestReadings:
    case SerComm::kRequestSettings: {
      // A request carries the block number and the count of bytes wanted.
      if (rec.length() != 2) return {};
      const bool readings = rec.type() == SerComm::kRequestReadings;
      // Only a readings request for block 0 advances the model, so the later blocks of that image
      // come from one state.
      if (readings && in.model && d[0] == 0) {
        const double now = options_.clock ? options_.clock()
                                          : std::chrono::duration<double>(Clock::now() - started_).count();
        try {
          in.model(in.readings, in.settings, now);
        } catch (const std::exception&) {
          // A model that fails leaves the readings as they were; the line keeps answering.
        }
      }
      const VUC& image = readings ? in.readings : in.settings;
      const std::size_t offset = std::size_t{d[0]} * SerComm::kBlockSize, n = d[1];
      // Block 2 starts at 2*kBlockSize; a count of zero, above a block, or running past the image
      // end gets no answer.
      if (n == 0 || n > SerComm::kBlockSize || offset + n > image.size()) return {};
      std::vector<std::uint8_t> data(n + 1);
      data[0] = d[0];
      for (std::size_t i = 0; i < n; ++i) data[i + 1] = image[offset + i];
      if (fault == FaultKind::WrongBlock) ++data[0];
      if (fault == FaultKind::Oversized) data.push_back(0);
      text = RecordText(rec.address(), rec.type(), data);
      if (!readings) break;
      // The image cannot change between a block 0 request and its last block, so one
      // unspoiled answer of the last block completes it on the PC's side (noise before the
      // start character is skipped there).
      if (d[0] == 0) {
        // block 0 restarts the image: it may be journalled again, and it is uncertain if a late
        // answer went out less than 3 s ago.
        in.told = false;
        in.uncertain = Clock::now() - lateWent_ < kLateCrossing;
      }
      // Only the last block, with no fault or only Noise, completes the image, and only once per
      // block-0 request.
      if (offset + n == image.size() && !in.told && (fault == FaultKind::None || fault == FaultKind::Noise)) {
        in.told = true;
        answer.completes = rec.address() - SerComm::kAddressBase;
        answer.image = image;
        answer.uncertain = in.uncertain;
      }
      break;
    }
    case SerComm::kWriteSettingsBlock: {
      if (rec.length() < 1) return {};
      const std::size_t offset = std::size_t{d[0]} * SerComm::kBlockSize, n = d.size() - 1;
      if (offset + n > in.settings.size()) return {};
      // The first block copies the current settings, so unwritten blocks keep their values;
      // nothing reaches settings before the end record.
      if (!in.writing) in.pending = in.settings;
      in.writing = true;
      std::copy(d.begin() + 1, d.end(), in.pending.begin() + static_cast<std::ptrdiff_t>(offset));
      std::vector<std::uint8_t> echo = d;
      if (fault == FaultKind::WrongBlock) ++echo[0];
      text = RecordText(rec.address(), rec.type(), echo);
      break;
    }
    case SerComm::kWriteSettingsEnd:
      // An end record without preceding blocks changes nothing but is still echoed.
      if (in.writing) in.settings = in.pending;
      in.writing = false;
      text = rec.text();
      break;
    case SerComm::kAskPressure:
      text = rec.text();
      break;
    default:
      return {};
  }

  // Case and truncation spoil the text before parity is added; Parity, Noise and Cut spoil the
  // wire bytes after.
  if (fault == FaultKind::LowerCase)
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Dropping the last character leaves the checksum one hex digit short.
  if (fault == FaultKind::Truncated) text.pop_back();
  answer.wire = IntelHex::AddParity(text);
  if (fault == FaultKind::Parity) answer.wire[answer.wire.size() / 2] ^= static_cast<char>(0x80);
  if (fault == FaultKind::Noise) answer.wire.insert(0, "\x55\x2A\x07");
  if (fault == FaultKind::Cut) answer.wire.resize(answer.wire.size() / 2);
  // The same wire goes out after options_.lateBy. A late readings answer of any block journals the
  // whole readings image as uncertain, and other late answers journal nothing.
  if (fault == FaultKind::Late) {
    answer.delay = options_.lateBy;
    // Told when it goes out, always as uncertain: the PC may take it for a later request's
    // answer, or drop it.
    answer.completes = -1;
    if (rec.type() == SerComm::kRequestReadings) {
      answer.completes = rec.address() - SerComm::kAddressBase;
      answer.image = in.readings;
      answer.uncertain = true;
    }
  }
  // A positive times counts spoiled answers down to a default Fault; answers refused before this
  // point are not counted.
  if (fault != FaultKind::None && in.fault.times > 0 && --in.fault.times == 0) in.fault = {};
  return answer;
}

void SimEngine::Write(SerComm::PosixPort& port, const std::string& wire, const std::atomic<bool>& stop) {
  const auto charTime = CharTime();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(wire.data());
  if (charTime.count() == 0) {
    port.Write(bytes, wire.size());
    return;
  }
  const auto start = Clock::now();
  for (std::size_t i = 0; i < wire.size() && !stop.load(); ++i) {
    // Byte i goes out once i+1 character times have passed, so 20 bytes at 9600 baud take about
    // 20.8 ms; stop ends the answer between bytes.
    std::this_thread::sleep_until(start + charTime * static_cast<long long>(i + 1));
    port.Write(bytes + i, 1);
  }
}

void SimEngine::Journalise(const Answer& answer) {
  // A negative completes marks an answer that hands over no image.
  if (answer.completes < 0) return;
  Journal journal;
  {
    std::lock_guard lock(mutex_);
    journal = journal_;
  }
  if (journal) journal(answer.completes, answer.image, answer.uncertain);
}

void SimEngine::Serve(SerComm::PosixPort& port, const std::atomic<bool>& stop) {
  // Short read time-outs (set before each read) so a half record is dropped and stop is seen
  // quickly.
  const auto charTime = CharTime();
  std::string record;
  std::size_t need = 0;
  Clock::time_point first{};
  // Late answers waiting for their time; the line serves the other instruments meanwhile,
  // as a bus of independent instruments does.
  std::vector<Late> late;
  while (!stop.load()) {
    // Due late answers go out first. Each one restarts the 3-second window through lateWent_ and
    // marks every instrument uncertain, since a journalled image may now cross it.
    for (auto it = late.begin(); it != late.end();) {
      if (it->due > Clock::now()) {
        ++it;
        continue;
      }
      Write(port, it->answer.wire, stop);
      TraceLine("TX " + Printable(IntelHex::StripParity(it->answer.wire)) + " (late)");
      Journalise(it->answer);
      it = late.erase(it);
      std::lock_guard lock(mutex_);
      lateWent_ = Clock::now();
      for (auto& [address, in] : instruments_) in.uncertain = true;
    }
    // Between records a late answer goes out at its time, not when the next request wakes the
    // line: only then does it cross the PC's exchanges as often as on a real bus.
    int waitMs = 100;
    // While no record is in progress, the wait shrinks to the nearest due late answer, at least 1
    // ms: due in 37.2 ms gives 38.
    if (record.empty())
      for (const Late& l : late)
        waitMs = std::clamp(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(l.due - Clock::now()).count()),
                            1, waitMs);
    port.SetTimeouts({0, 0, waitMs, 20, 1000});
    std::uint8_t byte = 0;
    const auto res = port.Read(&byte, 1);
    // Cancel() or a device failure ends serving; a time-out only returns an empty read.
    if (res.status == SerComm::PosixPort::Status::Cancelled || res.status == SerComm::PosixPort::Status::Failed)
      return;
    // A pause inside a record drops it, so the next ':' starts afresh.
    if (res.count == 0) {
      if (!record.empty()) TraceLine("RX " + record + " (incomplete, dropped)");
      record.clear();
      continue;
    }
    if (record.empty()) {
      if (byte != ':') continue;  // noise between records
      first = Clock::now();
      record = ":";
      // need covers ':' and the two length digits until the length is known.
      need = 3;
      continue;
    }
    record += static_cast<char>(IntelHex::StripParity(byte));
    if (record.size() == 3) {
      const int length = std::isxdigit(static_cast<unsigned char>(record[1])) &&
                                 std::isxdigit(static_cast<unsigned char>(record[2]))
                             ? std::stoi(record.substr(1, 2), nullptr, 16)
                             : -1;
      // Non-hex length digits give -1 and drop the record like an oversized length.
      if (length < 0 || length > IntelHex::kMaxRecordData) {
        TraceLine("RX " + Printable(record) + " (bad length, dropped)");
        record.clear();
        continue;
      }
      need = HexRec::TextSize(length);
    }
    if (record.size() < need) continue;

    // On a real line the record's last character lands need character times after its start.
    if (charTime.count() > 0) std::this_thread::sleep_until(first + charTime * static_cast<long long>(need));
    TraceLine("RX " + Printable(record));
    const Answer answer = Respond(record);
    record.clear();
    if (answer.wire.empty()) {
      TraceLine("-- no answer");
      continue;
    }
    // Held answers queue in late while other requests keep being served.
    if (answer.delay.count() > 0) {
      late.push_back({Clock::now() + answer.delay, answer});
      TraceLine("-- answer held back");
      continue;
    }
    Write(port, answer.wire, stop);
    TraceLine("TX " + Printable(IntelHex::StripParity(answer.wire)));
    Journalise(answer);
  }
}

}  // namespace Velmara::Sim
