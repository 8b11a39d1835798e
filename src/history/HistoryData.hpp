#pragma once
// The history of one instrument over a period, as read back from its master log.

#include <string>
#include <vector>

namespace Velmara {

// One entry of times_ per accepted readings line; values_ holds one series per selected
// parameter, each as long as times_, labelled by the same index of labels_.
struct HistoryData {
  std::vector<long> times_;  // seconds after the period start
  std::vector<std::vector<double>> values_;
  std::vector<std::wstring> labels_;
  // Empty when the master log was read; otherwise why it could not be (missing file, read
  // failure). The series are then empty or hold what was read before the failure.
  std::string error_;
};

}  // namespace Velmara
