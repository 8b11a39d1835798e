#pragma once
// A simulated instrument of a catalogue model: its images, and readings that follow its settings.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "catalogue/InstrParPure.hpp"
#include "catalogue/ParamLists.hpp"
#include "values/RTType.hpp"

namespace Velmara::Sim {

// Built from the loaded catalogue: every parameter starts at its range's default and the
// network address setting holds the instrument's address. Advance() moves the readings:
// each controlled quantity (room temperature, humidity, ethylene, pressure) drifts toward
// its set point with a little noise, and the alarm code rises while a threshold setting is
// crossed; the output bits show the regulation. Parameters are found by role (value class and key), so every model works.
// Copyable; one copy is used by one thread at a time.
class ModelInstrument {
 public:
  // Empty, with error set, when the code names no model of the loaded catalogue.
  static std::optional<ModelInstrument> Build(const std::wstring& code, int address, std::uint32_t seed,
                                              std::string& error);

  const ParList& ReadingList() const { return readingList_; }
  const ParList& SettingList() const { return settingList_; }
  // The images at the start.
  VUC Readings() const;
  VUC Settings() const { return Velmara::ToVUC(settingList_, settings_); }

  // Moves the readings to the time seconds under the settings image; the first call only
  // fixes the time origin. A settings image that does not fit the model keeps the previous
  // targets; a readings image that does not fit is left alone.
  void Advance(VUC& readings, const VUC& settings, double seconds);

 private:
  // One controlled quantity found in the model.
  struct Quantity {
    std::size_t role = 0;                   // row of the role table
    std::size_t reading = 0;                // position in the readings list
    std::optional<std::size_t> setPoint;    // position in the settings list
    std::optional<std::size_t> highLimit;   // threshold settings
    std::optional<std::size_t> lowLimit;
    std::int32_t highCode = 0, lowCode = 0;  // alarm codes they raise
    double target = 0;
    double value = 0;  // without noise
    double high = 0, low = 0;
  };
  // A reading that keeps a fixed distance from a quantity's (noisy) value, or a fixed
  // value when it follows none (outside air).
  struct Follower {
    std::size_t reading = 0;
    std::optional<std::size_t> quantity;
    double offset = 0;
  };

  // An output bit: on while its quantity is beyond its target by a margin (direction 1 above,
  // -1 below), or always (direction 0).
  struct Output {
    std::size_t reading = 0;
    std::optional<std::size_t> quantity;
    int direction = 0;
    double margin = 0;
  };

  ModelInstrument() = default;
  void ReadTargets(const InstrPars& settings);
  void Compose();

  ParList readingList_;
  ParList settingList_;
  InstrPars readings_;
  InstrPars settings_;
  std::vector<Quantity> quantities_;
  std::vector<Follower> followers_;
  std::vector<Output> outputs_;
  std::optional<std::size_t> alarm_;  // the alarm code reading
  std::optional<double> lastSeconds_;
  std::mt19937 noise_;
};

}  // namespace Velmara::Sim
