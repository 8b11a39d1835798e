#pragma once
// What the remote status serves: a copy of the instruments' state taken on the GUI thread
// at each change of the document, read by the HTTP threads without any lock on the
// document. Texts are UTF-8 and already translated.

#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/InstrParPure.hpp"
#include "document/StatusRow.hpp"
#include "history/HistoryReader.hpp"

namespace Velmara {

struct ParamState {
  std::string id_;     // the catalogue's parameter identifier
  std::string label_;  // its dialog text
  std::string unit_;   // see UnitOf; empty for plain numbers and switches
  bool reading_ = true;
  bool received_ = false;
  double value_ = 0;   // the engineering value, when received
  std::string text_;   // as the program shows it, when received
};

struct InstrumentState {
  int address_ = 0;
  bool active_ = true;
  std::string name_;
  std::string model_;
  int link_ = 0;
  std::string linkText_;
  long lostLinkDelay_ = 0;  // seconds of failures before the link counts as lost
  int alarmCode_ = 0;
  std::string alarmText_;
  std::array<std::string, 4> row_;  // the status view's four texts
  std::array<Rgb, 4> colours_;
  std::time_t lastReadings_ = 0;    // last reception (or registration) of readings, 0: none this run
  std::time_t lastSettings_ = 0;
  std::vector<ParamState> params_;  // catalogue order
  // For the history endpoint: the model's reading parameters and their plot choices.
  ParList readingParams_;
  std::vector<HistorySeries> series_;
  std::vector<std::string> readingIds_;  // one per reading parameter
};

// Operations counted since the start, by kind ("receive_readings", ...) and result.
using OpCounts = std::map<std::pair<std::string, std::string>, std::uint64_t>;

struct StatusSnapshot {
  bool open_ = false;
  bool rxOn_ = false;
  std::string title_;                  // the document's file name
  std::string language_;               // "en", "it"
  std::array<std::string, 4> header_;  // the status view's column titles
  std::array<std::string, 2> received_{"Readings received", "Settings received"};
  std::filesystem::path folder_;       // where the master logs are
  std::vector<InstrumentState> instruments_;  // ascending address
  OpCounts ops_;
  std::time_t lastComm_ = 0;  // last result of the communication thread, 0: none yet

  const InstrumentState* Find(int address) const;
};

// Holds the latest snapshot. Publish: GUI thread; Get and the heartbeat: any thread.
class SnapshotBox {
 public:
  SnapshotBox();
  void Publish(std::shared_ptr<const StatusSnapshot> snapshot);
  std::shared_ptr<const StatusSnapshot> Get() const;
  // The GUI loop's last tick (seconds since 1970): the snapshot is only as fresh as it.
  void Beat(std::time_t now) { beat_.store(now); }
  std::time_t LastBeat() const { return beat_.load(); }

 private:
  mutable std::mutex mutex_;  // protects current_ (the pointer, not the snapshot)
  std::shared_ptr<const StatusSnapshot> current_;
  std::atomic<std::time_t> beat_{0};
};

}  // namespace Velmara
