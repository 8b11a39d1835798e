/*
 * Writes a master log line by line. Each line is the timestamp text, " : ", and then imageSize
 * bytes, each as two uppercase hex digits.
 */
#include "MasterLogFile.hpp"

#include <cstdio>
#include <random>
#include <string>

#include "base/TimeStamp.hpp"

namespace Velmara {

bool WriteMasterLog(const std::filesystem::path& file, std::size_t imageSize, long lines, long start,
                    long step, LogBytes bytes) {
  std::FILE* out = std::fopen(file.c_str(), "w");
  if (out == nullptr) return false;
  // The fixed seed gives identical Random files on every run.
  std::mt19937 random(7);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line;
  bool ok = true;
  for (long i = 0; i < lines && ok; ++i) {
    line = TimeStampTextA(start + i * step) + " : ";
    for (std::size_t b = 0; b < imageSize; ++b) {
      // For example, Rising with b = 2 and i = 120 gives 74 + 2 = 76, which is written as "4C".
      const unsigned v = bytes == LogBytes::Rising ? (b * 37 + static_cast<unsigned>(i / 50)) & 0xFF
                                                   : random() & 0xFF;
      line += kHex[v >> 4];
      line += kHex[v & 15];
    }
    line += '\n';
    // The loop stops at the first short write. The file is still closed, and the result is false.
    ok = std::fwrite(line.data(), 1, line.size(), out) == line.size();
  }
  return std::fclose(out) == 0 && ok;
}

}  // namespace Velmara
