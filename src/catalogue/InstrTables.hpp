#pragma once
// The process-wide tables of instrument models and alarms, read from "chkInstr.xml",
// "chkInstrPar.xml", "chkAlarm.xml" and "chkInstrAl.xml". Filled once at start-up and
// read-only afterwards.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/CatalogueErrors.hpp"
#include "catalogue/Instr.hpp"
#include "catalogue/KeyedTable.hpp"

namespace Velmara {

struct InstrRec {
  std::wstring code_;
  std::wstring s_;    // series
  std::wstring ver_;  // version
  std::int32_t rev_ = 0;
  std::size_t alarmDefault_ = 0;  // dictionary position
};

struct AlarmRec {
  std::wstring id_;
  std::size_t text_ = 0;  // dictionary position
};

using InstrTable = KeyedTable<InstrRec, InstrBadRef>;
using AlarmTable = KeyedTable<AlarmRec, AlBadRef>;

// The four loaders, each false when its file cannot be parsed; table and dictionary
// exceptions leave them. A repeated alarm key throws AlBadRef.
bool LoadInstrs(const std::filesystem::path& folder, bool verbose);
bool LoadInstrParLinks(const std::filesystem::path& folder, bool verbose);
bool LoadAlarms(const std::filesystem::path& folder, bool verbose);
bool LoadInstrAlLinks(const std::filesystem::path& folder, bool verbose);
// The four in order, stopping at the first that fails.
bool LoadInstruments(const std::filesystem::path& folder, bool verbose);
void ClearInstrTables();

const InstrTable& Instrs();
const AlarmTable& Alarms();

// InstrBadRef when the code is not a model's.
std::shared_ptr<Instr> InstrByCode(const std::wstring& code);
std::size_t InstrPosition(const std::wstring& code);
// Every model code, in file order.
const std::vector<std::wstring>& InstrCodes();
// A position outside the tables throws std::out_of_range.
const InstrRec& InstrAt(std::size_t pos);
const std::vector<std::size_t>& InstrParPositions(std::size_t pos);
const std::vector<std::size_t>& InstrAlarmPositions(std::size_t pos);
const AlarmRec& AlarmAt(std::size_t pos);

}  // namespace Velmara
