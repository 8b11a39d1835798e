// Saving and loading a full network: 254 instruments of the largest model, both forms.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "BenchModels.hpp"
#include "base/Utf8.hpp"
#include "document/LegacyDocument.hpp"
#include "document/PortableSerialize.hpp"

namespace {

using namespace Velmara;

// Builds one network of 254 nodes of the largest model, each named with its address, and sets a
// password. It then writes both the XML and the legacy file into a temporary folder, which the
// destructor removes. It throws when the shipped resources do not load.
struct Fixture {
  Fixture() {
    if (!LoadShippedResources()) throw std::runtime_error("the shipped resources did not load");
    const std::wstring& model = LargestModel();
    for (int address = 1; address <= 254; ++address) {
      Node node(model);
      NodeOpt opt = node.Opt();
      opt.nm_ = L"Cella frigorifera n\u00b0 " + std::to_wstring(address);
      node.SetOpt(opt);
      doc.pIStd_->net_.Map().InsertNew(address, node);
    }
    doc.pIStd_->pass_ = L"s\u00e9cret";
    // The process id in the folder name keeps simultaneous runs from writing to the same files.
    folder = std::filesystem::temp_directory_path() / ("nv-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    xml = FromUtf8((folder / "net.vlxd").string());
    vlx = FromUtf8((folder / "net.vlx").string());
    // Both files are written here, so each load benchmark finds its file even when it runs alone
    // or first.
    PortableSerialize(doc, xml, true);
    SaveLegacyDocument(doc, vlx);
    // All nodes are the same model, so the first node's parameter count stands for each one.
    params = doc.pIStd_->net_.Map().begin()->second.Params().size();
    // The whole document is kept as XML text in memory, so BM_XmlFromText times the parsing
    // without any file reading.
    text = DocumentToXml(doc);
  }
  ~Fixture() { std::filesystem::remove_all(folder); }

  VlxDocF doc;
  std::filesystem::path folder;
  std::wstring xml, vlx;
  std::size_t params = 0;
  std::string text;  // the XML form, for reading without the file
};

// The function-local static builds the fixture on its first call, before any timed loop starts. It
// is destroyed at program exit, and that removes the folder.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_XmlSave(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(PortableSerialize(f.doc, f.xml, true));
  state.counters["params"] = static_cast<double>(f.params);
  // The file size is read after the loop, so it is the size the last save wrote.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(ToUtf8(f.xml)));
}

void BM_XmlLoad(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    // Each iteration loads into a new, empty document.
    VlxDocF doc;
    if (!PortableSerialize(doc, f.xml, false)) state.SkipWithError("load failed");
  }
}

// The reading alone: envelope check, archive and the nodes rebuilt from the catalogue.
void BM_XmlFromText(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    VlxDocF doc;
    DocumentFromXml(f.text, doc);
    benchmark::DoNotOptimize(doc.pIStd_->net_.Map().Size());
  }
  state.counters["bytes"] = static_cast<double>(f.text.size());
}

void BM_LegacySave(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(SaveLegacyDocument(f.doc, f.vlx));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(ToUtf8(f.vlx)));
}

void BM_LegacyLoad(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    VlxDocF doc;
    // Each iteration gets a new notifier to collect what the legacy load reports.
    RecordingNotifier notes;
    if (!LoadLegacyDocument(doc, f.vlx, notes)) state.SkipWithError("load failed");
  }
}

BENCHMARK(BM_XmlSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlFromText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LegacySave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LegacyLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
