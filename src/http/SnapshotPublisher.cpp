/*
 * Keeps box_ fed with status snapshots of one open document. The constructor connects to the
 * document's signals. Each signal records a heartbeat, counts communication results in ops_, and
 * notes when readings or settings were last received. It then rebuilds the affected instrument's
 * state, or every instrument's, and publishes a fresh snapshot. The snapshot holds copies of the
 * instrument states, so the server threads read it without touching the document.
 */
#include "http/SnapshotPublisher.hpp"

#include <typeinfo>

#include "base/TimeStamp.hpp"
#include "base/Utf8.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/ParamLists.hpp"
#include "document/VlxDoc.hpp"
#include "network/Alarms.hpp"
#include "network/Node.hpp"
#include "values/Delay3.hpp"
#include "values/Ethylene.hpp"
#include "values/EthyleneDiff.hpp"
#include "values/Humidity.hpp"
#include "values/HumidityDiff.hpp"
#include "values/Temper.hpp"
#include "values/TemperDiff.hpp"
#include "values/ValueText.hpp"

namespace Velmara {

// The unit is chosen by the dynamic type of a new value from the parameter's range; any other type
// gives an empty unit.
std::string UnitOf(const InstrParPure& par) {
  const std::type_info& type = par.Range()->NewValue().type();
  if (type == typeid(Temper) || type == typeid(TemperDiff)) return "celsius";
  if (type == typeid(Humidity) || type == typeid(HumidityDiff)) return "percent";
  if (type == typeid(Ethylene) || type == typeid(EthyleneDiff)) return "ppm";
  if (type == typeid(Delay3)) return "seconds";
  return "";
}

// Gathers one node's state as UTF-8 text: options, link and alarm, the status row's texts and
// colours, and each parameter that is read or set, with pads skipped.
InstrumentState InstrumentStateOf(int address, const Node& node, bool dayForm, Rgb textColour) {
  InstrumentState s;
  s.address_ = address;
  s.active_ = node.Opt().act_;
  s.lostLinkDelay_ = node.Opt().lostLinkDelay_;
  s.name_ = ToUtf8(node.Opt().nm_);
  s.model_ = ToUtf8(node.Code());
  s.link_ = node.St().link_;
  s.alarmCode_ = AlarmCodeOf(node);
  s.alarmText_ = ToUtf8(node.Type().AlarmText(s.alarmCode_));
  const StsRow row = StsRowOf(address, node, dayForm, textColour);
  s.linkText_ = ToUtf8(row.texts_[1]);
  for (std::size_t i = 0; i < row.texts_.size(); ++i) s.row_[i] = ToUtf8(row.texts_[i]);
  s.colours_ = row.colours_;

  const ParList& params = node.Params();
  const InstrPars values = node.Values();
  for (std::size_t i = 0; i < params.size(); ++i) {
    const InstrParPure& par = *params[i];
    if (par.IsPad() || (!par.IsRead() && !par.IsSet())) continue;
    ParamState p;
    p.id_ = ToUtf8(par.ParID());
    p.label_ = ToUtf8(par.DialogText());
    p.unit_ = UnitOf(par);
    p.reading_ = par.IsRead();
    // A value counts as received only when the node reports its group, readings or settings, valid
    // and a non-empty value exists at the same index. Otherwise value_ and text_ stay unset.
    p.received_ = (par.IsRead() ? node.ReadingsValid() : node.SettingsValid()) && i < values.size() &&
                  !values[i].empty();
    if (p.received_) {
      p.value_ = par.Range()->ToDouble(values[i]);
      p.text_ = ToUtf8(ValueToText(*par.Range(), values[i], dayForm));
    }
    s.params_.push_back(std::move(p));
  }
  s.readingParams_ = ReadingParams(params);
  s.series_ = PlotSeriesOf(node);
  for (const auto& par : s.readingParams_) s.readingIds_.push_back(ToUtf8(par->ParID()));
  return s;
}

// Maps each communication-result signal to its operation and outcome. Every other signal gives two
// empty strings, which OnSignal treats as no operation.
std::pair<std::string, std::string> OperationOf(DocSignal signal) {
  switch (signal) {
    case DocSignal::RxOk: return {"receive_readings", "ok"};
    case DocSignal::RxKo: return {"receive_readings", "failed"};
    case DocSignal::RyOk: return {"receive_settings", "ok"};
    case DocSignal::RyKo: return {"receive_settings", "failed"};
    case DocSignal::TyOk: return {"send_settings", "ok"};
    case DocSignal::TyKo: return {"send_settings", "failed"};
    case DocSignal::RgOk: return {"register_readings", "ok"};
    case DocSignal::RgKo: return {"register_readings", "failed"};
    case DocSignal::RhOk: return {"register_settings", "ok"};
    case DocSignal::RhKo: return {"register_settings", "failed"};
    default: return {};
  }
}

SnapshotPublisher::SnapshotPublisher(VlxDoc& doc, SnapshotBox& box, Clock clock)
    : doc_(doc), box_(box), clock_(clock ? std::move(clock) : Clock([] { return NowSeconds(); })) {
  // The beat, a full refresh and a first publish make the box hold this document's state before
  // any signal arrives.
  connection_ = doc_.Connect([this](int address, DocSignal signal) { OnSignal(address, signal); });
  box_.Beat(clock_());
  Refresh(0);
  Publish();
}

SnapshotPublisher::~SnapshotPublisher() = default;

void SnapshotPublisher::OnSignal(int address, DocSignal signal) {
  const std::time_t now = clock_();
  // Every signal counts as a heartbeat, including those that change nothing the status shows.
  box_.Beat(now);
  switch (signal) {
    case DocSignal::Tick:
    case DocSignal::SerialTextGrew:
    case DocSignal::SerialTextWrapped:
    case DocSignal::PlotPrinted:
    case DocSignal::PlotUpdate:
      return;  // nothing the remote status shows
    default:
      break;
  }
  const auto [kind, result] = OperationOf(signal);
  if (!kind.empty()) {
    // ops_ is keyed by operation and outcome: a failed readings receive increments
    // ops_[{"receive_readings","failed"}]. lastComm_ moves on any result, ok or failed.
    ++ops_[{kind, result}];
    lastComm_ = now;
  }
  // A registration receives the image it writes.
  if (signal == DocSignal::RxOk || signal == DocSignal::RgOk) received_[address].first = now;
  if (signal == DocSignal::RyOk || signal == DocSignal::RhOk) received_[address].second = now;
  // A language or display change rewrites every row.
  const bool whole = address == 0 || signal == DocSignal::Language || signal == DocSignal::RowsPerColumn ||
                     signal == DocSignal::IntervalDisplay || signal == DocSignal::FontStatus;
  Refresh(whole ? 0 : address);
  Publish();
}

// Address 0 rebuilds every instrument from the document's address list, which drops the states of
// instruments that are gone. Any other address rebuilds or erases only that instrument. A closed
// document clears all states.
void SnapshotPublisher::Refresh(int address) {
  if (!doc_.IsOpen()) {
    states_.clear();
    return;
  }
  const Rgb text = [&] {
    // The status font colour holds one channel per byte; the low byte goes first into Rgb.
    const unsigned long c = doc_.Font(FontKind::Status).colour_;
    return Rgb{static_cast<std::uint8_t>(c & 0xff), static_cast<std::uint8_t>((c >> 8) & 0xff),
               static_cast<std::uint8_t>((c >> 16) & 0xff)};
  }();
  const bool dayForm = doc_.IntervalsAsDhms();
  const auto one = [&](int a) {
    const Node* node = doc_.FindNode(a);
    if (node == nullptr) {
      states_.erase(a);
      return;
    }
    InstrumentState s = InstrumentStateOf(a, *node, dayForm, text);
    const auto it = received_.find(a);
    if (it != received_.end()) {
      s.lastReadings_ = it->second.first;
      s.lastSettings_ = it->second.second;
    }
    states_[a] = std::move(s);
  };
  if (address != 0) {
    one(address);
    return;
  }
  states_.clear();
  for (int a : doc_.Addresses()) one(a);
}

void SnapshotPublisher::Publish() {
  // Each publish makes a new snapshot object, and the routes' cache compares snapshot pointers, so
  // this is what makes the instruments' JSON render anew.
  auto snap = std::make_shared<StatusSnapshot>();
  snap->open_ = doc_.IsOpen();
  if (snap->open_) {
    snap->rxOn_ = doc_.RxEnabled();
    snap->title_ = std::filesystem::path(doc_.PathName()).filename().string();
    snap->folder_ = doc_.Folder();
    const auto& languages = Languages();
    const auto language = static_cast<std::size_t>(CurrentLanguage());
    if (language < languages.size()) snap->language_ = ToUtf8(languages[language].first);
    const auto header = StsHeader();
    for (std::size_t i = 0; i < header.size(); ++i) snap->header_[i] = ToUtf8(header[i]);
    // These tokens give the texts shown for received readings and settings. A token that is not
    // found leaves its entry unset.
    const wchar_t* received[] = {L"CTW_RX_OK", L"CTW_RY_OK"};
    for (std::size_t i = 0; i < 2; ++i)
      if (const auto [found, pos] = FindToken(received[i]); found) snap->received_[i] = ToUtf8(TextAt(pos));
  }
  snap->instruments_.reserve(states_.size());
  for (const auto& [address, state] : states_) snap->instruments_.push_back(state);
  snap->ops_ = ops_;
  snap->lastComm_ = lastComm_;
  box_.Publish(std::move(snap));
}

}  // namespace Velmara
