/*
 * Fuzz target for Intel HEX records. An accepted record is rebuilt from its length, address, type
 * and data. Its text must equal the input with blanks removed, cut to the size of a record of that
 * length.
 */
#include <string>
#include <string_view>

#include "FuzzTargets.hpp"
#include "serial/BadHexRec.hpp"
#include "serial/HexRec.hpp"

namespace Velmara::Fuzz {

int IntelHex(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const IntelHex::HexRec parsed = IntelHex::HexRec::Parse(text);
  if (!parsed.valid()) return 0;
  // What the parser read: the characters without the blanks it skips, up to the checksum.
  std::string read;
  // Blanks anywhere are dropped, matching the characters the parser skips.
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') read += c;
  // Characters after the checksum are cut off, so trailing input never counts against the rebuild.
  read.resize(IntelHex::HexRec::TextSize(parsed.length()));
  try {
    const IntelHex::HexRec rebuilt(parsed.length(), parsed.address(), parsed.type(), parsed.data());
    if (rebuilt.text() != read) Violated("intel_hex", "rebuilt " + rebuilt.text() + " from " + read);
  } catch (const IntelHex::BadHexRec& e) {
    Violated("intel_hex", "accepted " + read + " cannot be rebuilt (code " + std::to_string(e.code()) + ")");
  }
  return 0;
}

}  // namespace Velmara::Fuzz
