#pragma once
// The instrument simulator: answers the PC's records as instruments on the line would.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "serial/PosixPort.hpp"
#include "values/RTType.hpp"

namespace Velmara::Sim {

// What can go wrong with one instrument's answers.
enum class FaultKind {
  None,
  Silent,      // never answers
  Noise,       // a few stray bytes before ":"
  Parity,      // one character with its parity bit wrong
  WrongBlock,  // an answer for another block index
  Truncated,   // the last character missing
  Late,        // the answer comes after the PC's time-outs, while the line goes on
  LowerCase,   // hexadecimal digits in lower case
  Oversized,   // one data byte more than asked for
  Cut,         // only the first half of the answer's characters
};

// "silent", "noise", "parity", "block", "truncated", "late", "lowercase", "oversized", "cut".
std::optional<FaultKind> FaultKindFromName(std::string_view name);

struct Fault {
  FaultKind kind = FaultKind::None;
  int times = 0;  // answers still to spoil; 0 spoils every answer
};

struct SimOptions {
  unsigned baud = 0;  // line pacing at 10 bits a character; 0 answers at once
  std::chrono::milliseconds lateBy{2500};
  // Seconds handed to the readings models; empty: seconds since the engine started.
  // Called on the serving thread, under the engine's lock.
  std::function<double()> clock;
};

// Instruments at their addresses, each with a readings and a settings image.
// Threads: Serve() runs on one thread; every other member may be called from any thread.
class SimEngine {
 public:
  // Moves the readings as time passes; gets the engine's clock in seconds. Runs on the
  // serving thread under the engine's lock, before the first block of readings is sent.
  using ReadingsModel = std::function<void(VUC& readings, const VUC& settings, double seconds)>;
  using Trace = std::function<void(const std::string& line)>;
  // Told of every readings image whose last block went out unspoiled, once per image (a
  // repeated last block is not told again), after the answer was written. uncertain: a late
  // answer crossed the image's exchange (or went out shortly before it, and may still wait
  // in the PC's input), so the PC may have refused or mistaken one of its blocks. A late
  // readings answer is told too, as uncertain, with the image it was taken from.
  using Journal = std::function<void(int address, const VUC& readings, bool uncertain)>;

  explicit SimEngine(SimOptions options = {});

  void AddInstrument(int address, VUC readings, VUC settings);
  void SetReadingsModel(int address, ReadingsModel model);
  void SetFault(int address, Fault fault);
  // The whole line stuck: nothing answers.
  void SetStuck(bool stuck) { stuck_.store(stuck); }
  void SetTrace(Trace trace);
  void SetJournal(Journal journal);
  // Every instrument's fault at once (FaultKind::None clears them).
  void SetFaultAll(Fault fault);
  VUC Readings(int address) const;
  VUC Settings(int address) const;

  // The answer to one received record (parity already stripped): the bytes to send with
  // parity, and how long to wait first. Empty when nothing answers.
  struct Answer {
    std::string wire;
    std::chrono::milliseconds delay{0};
    // The readings image this answer completes, for the journal; address -1 when none.
    int completes = -1;
    VUC image;
    bool uncertain = false;
  };
  Answer Respond(const std::string& received);

  // Serves the port until stop is set (wake a blocked read with port.Cancel()) or the
  // port fails. Records are assembled from ":" to the end their length field announces.
  void Serve(SerComm::PosixPort& port, const std::atomic<bool>& stop);

 private:
  struct Instrument {
    VUC readings;
    VUC settings;
    VUC pending;  // settings being written, applied by the end record
    bool writing = false;
    Fault fault;
    ReadingsModel model;
    bool told = false;       // the readings image answered since the last block 0 request went to the journal
    bool uncertain = false;  // a late answer went out since the last block 0 request
  };
  struct Late {
    std::chrono::steady_clock::time_point due;
    Answer answer;
  };
  void Write(SerComm::PosixPort& port, const std::string& wire, const std::atomic<bool>& stop);
  void Journalise(const Answer& answer);
  void TraceLine(const std::string& line);
  std::chrono::nanoseconds CharTime() const;

  const SimOptions options_;
  const std::chrono::steady_clock::time_point started_;
  std::atomic<bool> stuck_{false};
  std::chrono::steady_clock::time_point lateWent_{};  // the last late answer written; under mutex_
  mutable std::mutex mutex_;  // protects instruments_ and trace_
  std::map<int, Instrument> instruments_;
  Trace trace_;
  Journal journal_;
};

}  // namespace Velmara::Sim
