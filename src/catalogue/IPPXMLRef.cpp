/*
 * Implements the catalogue's parameter definition as a position into the parameter table. The
 * value range is built once, in the constructor, from the record's type, min, max and default.
 * Every other query reads the record again at call time. Ids and display codes are copied out of
 * the record, and the texts are turned from dictionary positions into the current language.
 */
#include "catalogue/IPPXMLRef.hpp"

#include "base/Assert.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/ParamTables.hpp"

namespace Velmara {

// The parameter table must already hold a record at `pos`, since Record() reads it through
// ParRecordAt. LoadParams therefore stores the record before it constructs the definition.
IPPXMLRef::IPPXMLRef(std::size_t pos) : pos_(pos) {
  const ParRec& rec = Record();
  range_ = newRTTRange(rec.ty_, rec.min_, rec.max_, rec.dft_);
  // MinValue, MaxValue and DefaultValue dereference range_ without a check, so they depend on this
  // being non-null.
  VL_ASSERT(range_ != nullptr, "No range for a catalogue parameter");
}

const ParRec& IPPXMLRef::Record() const { return ParRecordAt(pos_); }

std::wstring IPPXMLRef::ParID() const { return Record().id_; }
std::wstring IPPXMLRef::StatusText() const { return TextAt(Record().st_); }
std::wstring IPPXMLRef::DialogText() const { return TextAt(Record().dlg_); }
std::wstring IPPXMLRef::UserText() const { return TextAt(Record().user_); }
std::wstring IPPXMLRef::DisplayCode() const { return Record().slDy_; }
const GroupSubRec& IPPXMLRef::SubGroup() const { return GroupSubAt(Record().subGroup_); }
// An absent "parMult" reads as 0, for example a record with no multiplier gives Mult() == 0.
std::int32_t IPPXMLRef::Mult() const { return Record().mult_.value_or(0); }

// Each rem position in the record, kept in document order, leads to that rem's dictionary
// position, which is then translated. A record with no rems gives an empty list.
std::vector<std::wstring> IPPXMLRef::RemTexts() const {
  std::vector<std::wstring> texts;
  for (const std::size_t rem : Record().rems_) texts.push_back(TextAt(RemAt(rem).user_));
  return texts;
}

bool IPPXMLRef::IsDSt() const { return Record().isDSt_; }
bool IPPXMLRef::IsAl() const { return Record().isAl_; }
bool IPPXMLRef::IsRead() const { return Record().isRead_; }
bool IPPXMLRef::IsSet() const { return Record().isSet_; }
bool IPPXMLRef::IsSlave() const { return Record().isSlave_; }
bool IPPXMLRef::IsRO() const { return Record().isRO_; }
bool IPPXMLRef::IsRTC() const { return Record().isRTC_; }
bool IPPXMLRef::IsMaNetAdd() const { return Record().isMaNetAdd_; }
bool IPPXMLRef::IsSlNetAdd() const { return Record().isSlNetAdd_; }
bool IPPXMLRef::IsBitMain() const { return Record().isBitMain_; }
bool IPPXMLRef::IsBitSub() const { return Record().isBitSub_; }
bool IPPXMLRef::IsPad() const { return Record().isPad_; }

}  // namespace Velmara
