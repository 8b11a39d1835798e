#pragma once
// The process-wide tables of groups, sub groups, rems and parameters, read from
// "chkGroup.xml", "chkGroupSub.xml", "chkRem.xml" and "chkParam.xml". Filled once at
// start-up and read-only afterwards, so every thread reads them without locks.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/CatalogueErrors.hpp"
#include "catalogue/InstrParPure.hpp"
#include "catalogue/KeyedTable.hpp"

namespace Velmara {

struct GroupRec {
  std::wstring id_;
  std::size_t dlg_ = 0;   // dictionary position: caption in the instrument forms
  std::size_t user_ = 0;  // dictionary position
  std::wstring slDy_;
};

struct GroupSubRec {
  std::wstring id_;
  std::size_t group_ = 0;  // group position
  std::size_t dlg_ = 0;    // dictionary position: caption in the instrument forms
  std::size_t user_ = 0;   // dictionary position
  std::wstring slDy_;
};

struct RemRec {
  std::wstring id_;
  std::size_t user_ = 0;  // dictionary position of the remark text
};

// One "param" record as read; absent optional fields stay absent.
struct ParRec {
  std::wstring id_;
  std::wstring ty_;     // value type key
  std::size_t st_ = 0;  // dictionary positions
  std::size_t dlg_ = 0;
  std::size_t user_ = 0;
  std::wstring cMemo_;
  std::wstring slDy_;
  std::size_t subGroup_ = 0;  // sub group position
  std::optional<std::int32_t> mult_;
  std::optional<double> min_;
  std::optional<std::int32_t> minRef_;
  std::optional<double> max_;
  std::optional<std::int32_t> maxRef_;
  std::optional<double> dft_;
  std::vector<std::size_t> rems_;  // rem positions, in document order
  bool isDSt_ = false;
  bool isAl_ = false;
  bool isRead_ = false;
  bool isSet_ = false;
  bool isSlave_ = false;
  bool isRO_ = false;
  bool isRTC_ = false;
  bool isMaNetAdd_ = false;
  bool isSlNetAdd_ = false;
  bool isBitMain_ = false;
  bool isBitSub_ = false;
  bool isPad_ = false;
};

using GroupTable = KeyedTable<GroupRec, GroupBadRef>;
using GroupSubTable = KeyedTable<GroupSubRec, GroupSubBadRef>;
using RemTable = KeyedTable<RemRec, RemBadRef>;
using ParTable = KeyedTable<ParRec, ParBadRef>;

// Loaders: each starts from an empty table; false when the file cannot be parsed. The
// tables' and the dictionary's exceptions leave them.
bool LoadGroups(const std::filesystem::path& folder, bool verbose);
bool LoadGroupSubs(const std::filesystem::path& folder, bool verbose);
bool LoadRems(const std::filesystem::path& folder, bool verbose);
bool LoadParams(const std::filesystem::path& folder, bool verbose);
void ClearParamTables();

const GroupTable& Groups();
const GroupSubTable& GroupSubs();
const RemTable& Rems();
const ParTable& Params();

// Lookups; a position outside a table throws std::out_of_range.
const GroupRec& GroupAt(std::size_t pos);
const GroupSubRec& GroupSubAt(std::size_t pos);
std::size_t GroupSubPosition(const std::wstring& key);  // GroupSubBadRef
const RemRec& RemAt(std::size_t pos);
std::size_t RemPosition(const std::wstring& key);  // RemBadRef
const ParRec& ParRecordAt(std::size_t pos);
std::size_t ParPosition(const std::wstring& key);  // ParBadRef
std::shared_ptr<InstrParPure> ParDef(std::size_t pos);
std::shared_ptr<InstrParPure> ParDef(const std::wstring& key);  // ParBadRef

// The raw record behind a definition of this catalogue; null for any other implementation.
const ParRec* ParRecordOf(const InstrParPure& def);

}  // namespace Velmara
