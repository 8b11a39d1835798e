#pragma once
// Which registration a master log line holds; the history layer writes the line.

namespace Velmara {

enum class MasterLogKind { Readings, Settings };

}  // namespace Velmara
