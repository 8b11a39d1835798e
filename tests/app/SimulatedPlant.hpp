// A saved plant of one answering instrument: the document holds a K631B5 (or another model)
// at address 7 with periodic reception on, and a simulated line where that instrument answers.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/Utf8.hpp"
#include "document/PortableSerialize.hpp"
#include "document/VlxDocF.hpp"
#include "network/MAP.hpp"
#include "serial/sim/ModelInstrument.hpp"
#include "serial/sim/SimEngine.hpp"
#include "serial/sim/SimLink.hpp"

namespace Velmara::Test {

class SimulatedPlant {
 public:
  // Needs the catalogue loaded; Error() says what failed, empty when all is ready. tune
  // may change the instrument's options before the document is saved. drifting: the
  // readings move at every request of their first block, so that no two images are alike.
  explicit SimulatedPlant(const std::filesystem::path& document, const std::function<void(NodeOpt&)>& tune = {},
                          const std::wstring& code = L"K631B5", bool drifting = false) {
    VlxDocF doc;
    Node node(code);
    if (tune) {
      NodeOpt o = node.Opt();
      tune(o);
      node.SetOpt(o);
    }
    doc.pIStd_->net_.Map().InsertNew(kAddress, node);
    doc.pIStd_->net_.SetRxEn(true);
    if (!PortableSerialize(doc, FromUtf8(document.string()), true)) {
      error_ = "the document could not be saved";
      return;
    }
    auto model = Sim::ModelInstrument::Build(code, kAddress, 1, error_);
    if (!model) return;
    readings_ = model->Readings();
    engine_.AddInstrument(kAddress, model->Readings(), model->Settings());
    if (drifting)
      engine_.SetReadingsModel(kAddress, [m = std::move(*model), t = 0.0](VUC& readings, const VUC& settings,
                                                                        double) mutable {
        m.Advance(readings, settings, t += 60);
      });
    PlugIn();
  }

  static constexpr int kAddress = 7;

  const std::string& Error() const { return error_; }
  // The device COM1 must be pointed at.
  std::string DevicePath() const { return line_ ? line_->DevicePath() : std::string(); }
  // Silent, the line as if cut; false makes it answer again.
  void Silence(bool silent) { engine_.SetStuck(silent); }
  // The device gone, as a USB adapter pulled out: its pseudo-terminal closed.
  void Unplug() { line_.reset(); }
  // A device again, on a new pseudo-terminal (DevicePath() changes).
  void PlugIn() {
    line_ = std::make_unique<Sim::SimLink>(engine_);
    if (!line_->ok()) error_ = "no pseudo-terminal: errno " + std::to_string(line_->error());
  }
  // For faults and the journal; set them before the program talks to the line.
  Sim::SimEngine& Engine() { return engine_; }
  // The readings image the instrument answers with.
  const VUC& Readings() const { return readings_; }

 private:
  std::string error_;
  VUC readings_;
  Sim::SimEngine engine_;
  std::unique_ptr<Sim::SimLink> line_;
};

}  // namespace Velmara::Test
