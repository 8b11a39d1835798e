#pragma once
// Takes the remote status snapshot of an open document at each of its change signals and
// publishes it into a SnapshotBox. GUI thread only (where the document emits); it reads the
// document through its queries and never takes its pause.

#include <ctime>
#include <functional>
#include <map>
#include <memory>

#include <boost/signals2/connection.hpp>

#include "http/StatusSnapshot.hpp"
#include "network/DocSignal.hpp"

namespace Velmara {

class Node;
class VlxDoc;

// The unit of a parameter's value for the API and the metrics ("celsius", "percent",
// "ppm", "seconds"); empty when the value type has none.
std::string UnitOf(const InstrParPure& par);

// The state of one node (texts in the current language); `textColour` as the status view's.
InstrumentState InstrumentStateOf(int address, const Node& node, bool dayForm, Rgb textColour);

// The kind and result of an operation signal (RxOk: "receive_readings", "ok"); both empty
// for a signal that is not one.
std::pair<std::string, std::string> OperationOf(DocSignal signal);

class SnapshotPublisher {
 public:
  using Clock = std::function<std::time_t()>;
  // Connects to the document's signal and publishes a first snapshot.
  SnapshotPublisher(VlxDoc& doc, SnapshotBox& box, Clock clock = {});
  ~SnapshotPublisher();
  SnapshotPublisher(const SnapshotPublisher&) = delete;
  SnapshotPublisher& operator=(const SnapshotPublisher&) = delete;

  void OnSignal(int address, DocSignal signal);

 private:
  void Refresh(int address);
  void Publish();

  VlxDoc& doc_;
  SnapshotBox& box_;
  Clock clock_;
  std::map<int, InstrumentState> states_;
  std::map<int, std::pair<std::time_t, std::time_t>> received_;  // readings, settings
  OpCounts ops_;
  std::time_t lastComm_ = 0;
  boost::signals2::scoped_connection connection_;
};

}  // namespace Velmara
