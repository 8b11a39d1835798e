#pragma once
// The log time stamp: "seconds HH:MM:SS MM/DD/YY" on the local clock.

#include <ctime>
#include <string>

namespace Velmara {

std::wstring TimeStampText();
std::wstring TimeStampText(std::time_t when);
// The narrow twin, used for master log lines.
std::string TimeStampTextA();
std::string TimeStampTextA(std::time_t when);

// Whole seconds since 1 January 1970.
std::time_t NowSeconds();

}  // namespace Velmara
