#pragma once
// The fuzz targets of the parsers: each takes one input, parses it, and checks the
// invariants that must hold for whatever the input holds. A broken invariant ends the
// process with a message (abort), so libFuzzer and the corpus replay both see it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Velmara::Fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* name;  // also the corpus folder's name
  Entry entry;
};

// Loads the shipped catalogue and silences the logs; once per process, before any input.
void Prepare();

// Every target, by name.
const std::vector<Target>& Targets();

// Reports the broken invariant on standard error and aborts.
[[noreturn]] void Violated(const char* target, const std::string& what);

// An accepted record rebuilds from its values to the same text.
int IntelHex(const std::uint8_t* data, std::size_t size);
// A document that loads saves, reloads and saves to the same text; its legacy form loads.
int XmlDocument(const std::uint8_t* data, std::size_t size);
// A legacy document that loads saves to bytes that reload to the same bytes; its XML
// form loads.
int LegacyDocument(const std::uint8_t* data, std::size_t size);
// A settings file that loads saves, reloads and saves to the same text.
int SettingsFile(const std::uint8_t* data, std::size_t size);
// The history reader's times increase and every series has one value per time.
int HistoryReader(const std::uint8_t* data, std::size_t size);
// A resource file either parses or is refused, never anything else.
int Catalogue(const std::uint8_t* data, std::size_t size);

}  // namespace Velmara::Fuzz
