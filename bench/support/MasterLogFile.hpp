// Generated master logs for the benchmarks that read history back.
#pragma once

#include <cstddef>
#include <filesystem>

namespace Velmara {

enum class LogBytes {
  Random,  // bytes from a fixed-seed generator: every curve a band filling its strip
  Rising,  // byte b of line i is (37 b + i / 50) mod 256: slow curves, like room readings
};

// Writes `lines` lines of `imageSize` image bytes, the first at `start`, then every `step`
// seconds. False when the file cannot be written.
bool WriteMasterLog(const std::filesystem::path& file, std::size_t imageSize, long lines, long start,
                    long step, LogBytes bytes);

}  // namespace Velmara
