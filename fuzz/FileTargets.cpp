#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzTargets.hpp"
#include "catalogue/InstrTables.hpp"
#include "catalogue/XmlParse.hpp"
#include "history/HistoryReader.hpp"
#include "network/Node.hpp"

namespace Velmara::Fuzz {

namespace {

// These parsers read files: the input goes to one file of this process.
std::filesystem::path InputFile(const char* name, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("nv-fuzz-" + std::to_string(::getpid()) + "-" + name);
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0)
    Violated(name, "cannot write the input to " + file.string());
  return file;
}

}  // namespace

int HistoryReader(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the model, so that every image layout gets its turn.
  const auto& codes = InstrCodes();
  const Node node(codes[data[0] % codes.size()]);
  const auto file = InputFile("history_reader", data + 1, size - 1);
  ForgetHistoryIndexes();  // each input is a new file under the same name
  const HistoryData h = ReadHistory(node.Params(), PlotSeriesOf(node), file, 0, 4000000000L, true);
  std::filesystem::remove(file);
  for (std::size_t i = 1; i < h.times_.size(); ++i)
    if (h.times_[i] <= h.times_[i - 1])
      Violated("history_reader", "time " + std::to_string(h.times_[i]) + " after " + std::to_string(h.times_[i - 1]));
  if (h.values_.size() != h.labels_.size()) Violated("history_reader", "series and labels differ in number");
  for (const auto& series : h.values_)
    if (series.size() != h.times_.size())
      Violated("history_reader", std::to_string(series.size()) + " values for " + std::to_string(h.times_.size()) +
                                     " times");
  return 0;
}

int Catalogue(const std::uint8_t* data, std::size_t size) {
  const auto file = InputFile("catalogue", data, size);
  const auto parsed = ParseXmlFile(file);
  std::filesystem::remove(file);
  (void)parsed;  // parsed or refused; memory errors and hangs are what is looked for
  return 0;
}

}  // namespace Velmara::Fuzz
