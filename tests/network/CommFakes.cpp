/*
 * Builds a test model that has an alarm parameter, and a helper that writes an alarm code into a
 * node's readings. AlarmInstr takes the catalogue model K631B5, copies its parameter list and
 * wraps the P_U entry in AlarmParam. AlarmParam forwards every query to the wrapped parameter
 * except IsAl(), which it answers true. SetAlarmValue finds that parameter through IsAl() in the
 * node's reading list and stores the code using the parameter's own byte conversion.
 */
#include "CommFakes.hpp"

#include <boost/any.hpp>

#include "catalogue/ParamLists.hpp"

namespace Velmara::Test {

namespace {

// Forwards everything to a catalogue parameter, but says it is an alarm parameter.
class AlarmParam : public InstrParPure {
 public:
  // Holds the catalogue parameter through shared ownership, so it stays alive for as long as the
  // wrapper does.
  explicit AlarmParam(std::shared_ptr<InstrParPure> p) : p_(std::move(p)) {}
  std::shared_ptr<const RTTRange> Range() const override { return p_->Range(); }
  std::wstring ParID() const override { return p_->ParID(); }
  std::wstring StatusText() const override { return p_->StatusText(); }
  std::wstring DialogText() const override { return p_->DialogText(); }
  std::wstring UserText() const override { return p_->UserText(); }
  std::wstring DisplayCode() const override { return p_->DisplayCode(); }
  const GroupSubRec& SubGroup() const override { return p_->SubGroup(); }
  std::int32_t Mult() const override { return p_->Mult(); }
  boost::any MinValue() const override { return p_->MinValue(); }
  boost::any MaxValue() const override { return p_->MaxValue(); }
  boost::any DefaultValue() const override { return p_->DefaultValue(); }
  std::vector<std::wstring> RemTexts() const override { return p_->RemTexts(); }
  bool IsDSt() const override { return p_->IsDSt(); }
  // This is the one answer that differs from the wrapped parameter; reporting true is how
  // SetAlarmValue and the code under test find the alarm reading.
  bool IsAl() const override { return true; }
  bool IsRead() const override { return p_->IsRead(); }
  bool IsSet() const override { return p_->IsSet(); }
  bool IsSlave() const override { return p_->IsSlave(); }
  bool IsRO() const override { return p_->IsRO(); }
  bool IsRTC() const override { return p_->IsRTC(); }
  bool IsMaNetAdd() const override { return p_->IsMaNetAdd(); }
  bool IsSlNetAdd() const override { return p_->IsSlNetAdd(); }
  bool IsBitMain() const override { return p_->IsBitMain(); }
  bool IsBitSub() const override { return p_->IsBitSub(); }
  bool IsPad() const override { return p_->IsPad(); }

 private:
  std::shared_ptr<InstrParPure> p_;
};

class AlarmInstr : public Instr {
 public:
  // Params() returns the list by value, so params_ is a separate vector; replacing an entry below
  // leaves the list that the base model returns untouched.
  AlarmInstr() : base_(InstrByCode(L"K631B5")) {
    params_ = base_->Params();
    // Only the entry whose ParID is P_U is wrapped; if the model has no such entry, no parameter
    // reports an alarm.
    for (auto& p : params_)
      if (p->ParID() == L"P_U") p = std::make_shared<AlarmParam>(p);
  }
  std::wstring Code() const override { return base_->Code(); }
  ParList Params() const override { return params_; }
  // The text is made from the code alone, e.g. code 7 gives "alarm 7".
  std::wstring AlarmText(std::int32_t code) const override { return L"alarm " + std::to_wstring(code); }

 private:
  std::shared_ptr<Instr> base_;
  ParList params_;
};

}  // namespace

std::shared_ptr<const Instr> AlarmModel() { return std::make_shared<AlarmInstr>(); }

// Decodes a zero-filled reading image into one value per reading, then overwrites each alarm
// parameter's value. The new value has the code in its first byte and every other byte zero, e.g.
// code 3 on a two-byte range gives {3, 0}. The result replaces the node's latest readings, so
// every other reading holds what an all-zero image decodes to.
void SetAlarmValue(Node& node, int code) {
  const ParList readings = ReadingParams(node.Params());
  VUC image(ImageSize(readings), 0);
  InstrPars values;
  FromVUC(readings, values, image);
  for (std::size_t i = 0; i < readings.size(); ++i)
    if (readings[i]->IsAl()) {
      // Encoding the current value only serves to learn this range's byte length; the bytes are
      // zeroed straight after.
      VUC one = readings[i]->Range()->ToBytes(values[i]);
      one.assign(one.size(), 0);
      // The cast keeps the low eight bits, so a code above 255 wraps.
      one[0] = static_cast<std::uint8_t>(code);
      readings[i]->Range()->FromBytes(one, values[i]);
    }
  node.LatestReadings(values);
}

}  // namespace Velmara::Test
