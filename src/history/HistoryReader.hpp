#pragma once
// Reads an instrument's master log back as one time series per reading parameter.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/InstrParPure.hpp"
#include "history/HistoryData.hpp"

namespace Velmara {

class Node;

// The plot choice of one reading parameter: its label and whether it is plotted.
struct HistorySeries {
  std::wstring label_;
  bool plotted_ = false;

  bool operator==(const HistorySeries&) const = default;
};

// The readings lines of the master log with from <= time <= to, oldest first. series has
// one entry per reading parameter of typeParams in catalogue order (missing entries count
// as not plotted, unlabelled); a parameter is returned when allReadings is true or its
// entry is plotted. The file is read only up to the first line later than to. Lines that
// are not readings, not later than the previous accepted line, damaged or failing to
// decode are skipped one by one; a file that cannot be opened gives the labels with empty
// series and error_ set. Never throws for what the file holds.
// Each log read keeps a time index in memory (every 1024th line's offset and the largest
// time before it), extended as reads pass new complete lines and dropped when the file is
// replaced or shrinks. An indexed read starts at the last indexed line before which every
// time is earlier than from: the scan from the first line would skip all of those lines,
// so the result is the same. FromStart scans from the first line.
enum class HistoryScan { Indexed, FromStart };

HistoryData ReadHistory(const ParList& typeParams, const std::vector<HistorySeries>& series,
                        const std::filesystem::path& masterLog, long from, long to,
                        bool allReadings, HistoryScan scan = HistoryScan::Indexed);

// ReadHistory reads a long log in parts at once, one per hardware thread. This reads in
// parts of about partBytes each, however short the log (0: by one thread, as a short log
// is read).
HistoryData ReadHistoryInParts(const ParList& typeParams, const std::vector<HistorySeries>& series,
                               const std::filesystem::path& masterLog, long from, long to, bool allReadings,
                               HistoryScan scan, std::uint64_t partBytes);

// Receives the lines of a streamed read one by one, so that memory stays bounded.
class HistorySink {
 public:
  virtual ~HistorySink() = default;
  // Once, before anything else: the number of selected series.
  virtual void Begin(std::size_t /*series*/) {}
  // Once, at the first accepted line: a guess of how many lines will be accepted in all.
  virtual void Expect(std::size_t /*samples*/) {}
  // One accepted line: seconds after the period start and one value per selected series.
  virtual void Sample(long sinceFrom, const double* values) = 0;
};

// The lines ReadHistory gathers, given to sink in the same order instead; the labels of
// the selected series go to labels. Returns ReadHistory's error_.
std::string StreamHistory(const ParList& typeParams, const std::vector<HistorySeries>& series,
                          const std::filesystem::path& masterLog, long from, long to, bool allReadings,
                          std::vector<std::wstring>& labels, HistorySink& sink,
                          HistoryScan scan = HistoryScan::Indexed);

// The reads of one window that follows a master log: each read gives what ReadHistory
// (Indexed) gives, but when the period neither starts nor ends earlier than the last
// read's, with the same choice of series and a file that has only grown at its end since,
// only the lines after where the last read stopped are read, and the samples kept from it
// are reused. Anything else (another file, a shorter or rewritten one, a period moved back,
// a last line without its line feed, a read failure) reads the whole period again. Safe to
// call from any thread; reads of one follower take turns.
class HistoryFollower {
 public:
  HistoryFollower();
  ~HistoryFollower();
  HistoryFollower(const HistoryFollower&) = delete;
  HistoryFollower& operator=(const HistoryFollower&) = delete;

  HistoryData Read(const ParList& typeParams, const std::vector<HistorySeries>& series,
                   const std::filesystem::path& masterLog, long from, long to, bool allReadings);
  // Whether the last read started where the one before stopped.
  bool LastReadIncremental() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Drops the time indexes kept for the logs read so far.
void ForgetHistoryIndexes();

// The same over the master log of the address in folder.
HistoryData ReadHistory(const ParList& typeParams, const std::vector<HistorySeries>& series,
                        int address, long from, long to, const std::filesystem::path& folder,
                        bool allReadings);

// The node's model and plot options (labels and switches of its reading parameters).
HistoryData ReadHistory(const Node& node, int address, long from, long to,
                        const std::filesystem::path& folder, bool allReadings);

// The plot choices of the node's reading parameters, in catalogue order.
std::vector<HistorySeries> PlotSeriesOf(const Node& node);

}  // namespace Velmara
