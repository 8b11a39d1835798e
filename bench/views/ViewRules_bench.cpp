// The views' arithmetic on a full network and a full serial ring: what one reception costs
// the status view against a full redraw, and what one serial line costs the serial view.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/LockedLog.hpp"
#include "base/ProgramFolder.hpp"
#include "catalogue/LoadXmlResources.hpp"
#include "document/SerialText.hpp"
#include "network/MAP.hpp"
#include "network/Node.hpp"
#include "views/SerViewRules.hpp"
#include "views/StsViewRules.hpp"

namespace {

using namespace Velmara;

constexpr Rgb kText{0, 0, 0};

bool LoadCatalogue() {
  static const bool loaded = [] {
    ActivityLog().SetTap([](std::string_view) {});
    const bool ok = LoadXmlResources(ResourceFolder(), false).empty();
    ActivityLog().SetTap({});
    return ok;
  }();
  return loaded;
}

// 254 active instruments with their readings received and every reading shown.
MAP FullNetwork() {
  Node model(L"K631B5");
  InstrPars readings;
  for (std::size_t pos : model.ReadingPositions()) {
    readings.push_back(model.Params()[pos]->DefaultValue());
    model.VIPOSt()[pos] = {model.Params()[pos]->StatusText(), true};
  }
  model.LatestReadings(readings);
  model.St().link_ = LS_yes_link;
  MAP map;
  for (int address = 1; address <= 254; ++address) map.InsertNew(address, model);
  return map;
}

void StatusOneRow(benchmark::State& state) {
  if (!LoadCatalogue()) return state.SkipWithError("the shipped resources did not load");
  const MAP map = FullNetwork();
  const StsLayout layout = StsLayoutOf({20, 30});
  const std::vector<int> active = ActiveAddresses(map);
  int address = 0;
  for (auto _ : state) {
    address = address % 254 + 1;
    const auto rect = StsRepaintRect(layout, active, address, 3000);
    StsRow row = StsRowOf(address, map.GetPresent(address), false, kText);
    benchmark::DoNotOptimize(rect);
    benchmark::DoNotOptimize(row);
  }
}
BENCHMARK(StatusOneRow)->Unit(benchmark::kMicrosecond);

void StatusAllRows(benchmark::State& state) {
  if (!LoadCatalogue()) return state.SkipWithError("the shipped resources did not load");
  const MAP map = FullNetwork();
  for (auto _ : state) {
    const StsLayout layout = StsLayoutOf({20, 30});
    auto header = StsHeader();
    benchmark::DoNotOptimize(header);
    for (const auto& [address, node] : map) {
      if (!node.Opt().act_) continue;
      StsRow row = StsRowOf(address, node, false, kText);
      benchmark::DoNotOptimize(row);
    }
    benchmark::DoNotOptimize(StsScrollExtent(layout, map.ActiveCount(), 3000));
  }
}
BENCHMARK(StatusAllRows)->Unit(benchmark::kMicrosecond);

void SerialAppendToFullRing(benchmark::State& state) {
  SerialText ring;
  const std::wstring line =
      L" :02180184000F52 to be sent by PC ... sent, now waiting for \":\" ... received ok ... "
      L":10180184000102030405060708090A0B0C0D0E0FDB ack ok!\n";
  for (std::size_t i = 0; i < SerialText::kMaxLines; ++i) ring.Append(line, 0);
  SerCursor cursor{ring.Size(), ring.Size() - 1, 0};
  const SerRowGrid grid{kSerTopMargin, 30};
  for (auto _ : state) {
    const auto before = ring.Started();
    const bool dropped = ring.Append(line, 0);
    const SerGrowth growth =
        SerOnGrowth(cursor, dropped ? DocSignal::SerialTextWrapped : DocSignal::SerialTextGrew, ring.Size(),
                    static_cast<std::size_t>(ring.Started() - before));
    cursor = growth.cursor_;
    const int offset = SerGridHeight(grid, ring.Size()) - 6000;
    const SerRows visible = SerVisibleRows(grid, offset, 6000, ring.Size());
    benchmark::DoNotOptimize(visible);
    benchmark::DoNotOptimize(ring.Line(visible.end_ - 1));
  }
}
BENCHMARK(SerialAppendToFullRing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
