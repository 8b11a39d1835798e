#pragma once
// The history file of one instrument: one line per registration of readings or settings.

#include <filesystem>
#include <string>

#include "catalogue/InstrParPure.hpp"
#include "network/MasterLogKind.hpp"
#include "values/RTType.hpp"

namespace Velmara {

// "VL_Master_Log_" + the address as at least four decimal digits + ".txt".
std::string MasterLogFileName(int address);

// Appends "time stamp : HEX" (readings) or "time stamp ; HEX" (settings) and a line end
// to the instrument's file in folder, with a single write. A file whose last line was torn
// (no line end) is ended first, so the torn line never swallows the new one.
// A line that cannot be written leaves an error-log entry; returns whether it was written.
bool AppendMasterLog(int address, const VUC& image, const std::filesystem::path& folder, MasterLogKind kind);

// The line of a registration: the values encoded again over their parameter list, so the
// bits the list does not use are cleared whatever the instrument sent in them. Values that
// do not fit the list leave an error-log entry and no line.
bool AppendMasterLog(int address, const ParList& params, const InstrPars& values,
                     const std::filesystem::path& folder, MasterLogKind kind);

}  // namespace Velmara
