/*
 * Builds the status view's row for one instrument: the name, the link-state text, the alarm code
 * with its text, and a status cell that joins the chosen parameters as "label: value". Colours
 * come from the link state and the alarm code alone. StsRowOf collects the values, and the plain
 * helpers format and colour them.
 */
#include "document/StatusRow.hpp"

#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "network/Alarms.hpp"
#include "network/Node.hpp"
#include "values/ValueText.hpp"

namespace Velmara {

namespace {

constexpr const wchar_t* kNotReceived = L"***";

// A lost link still counts as answered: the instrument has replied at some time, so its alarm
// colour is shown.
bool Answered(int link) { return link == LS_yes_link || link == LS_int_link || link == LS_lost_link; }

// Any value outside the listed states, including unknown ints, is shown red.
Rgb LinkColour(int link) {
  switch (link) {
    case LS_to_check: return kGrey;
    case LS_not_yet:
    case LS_int_link: return kYellow;
    case LS_yes_link: return kDarkGreen;
    default: return kRed;
  }
}

}  // namespace

std::array<std::wstring, 4> StsHeader() {
  return {Translate(CTW_Name), Translate(CTW_Link), Translate(CTW_Alarm), Translate(CTW_Status)};
}

std::wstring AlarmCellText(int code, const std::wstring& alarmText) {
  if (code == 0) return alarmText;
  return std::to_wstring(code) + L" - " + alarmText;
}

std::wstring StatusCellText(const std::vector<StatusItem>& items) {
  std::wstring text;
  for (const auto& item : items) {
    if (!text.empty()) text += L" - ";
    text += item.label_ + L": " + item.value_.value_or(kNotReceived);
  }
  return text;
}

std::array<Rgb, 4> StsColours(int link, int alarmCode, Rgb textColour) {
  const bool answered = Answered(link);
  // A lost link keeps the last values on show, greyed: they are old.
  const bool current = link == LS_yes_link || link == LS_int_link;
  // The name cell keeps the text colour. The alarm cell is grey until the instrument has answered,
  // then red for a non-zero alarm code and dark green for code 0.
  return {textColour, LinkColour(link), !answered ? kGrey : alarmCode != 0 ? kRed : kDarkGreen,
          current ? textColour : kGrey};
}

StsRow StsRowOf(int address, const Node& node, bool dayForm, Rgb textColour) {
  StsRow row;
  row.address_ = address;
  const int link = node.St().link_;
  const int code = AlarmCodeOf(node);
  row.texts_[0] = node.Opt().nm_;
  row.texts_[1] = LinkText(static_cast<InstrLink>(link));
  row.texts_[2] = AlarmCellText(code, node.Type().AlarmText(code));

  const ParList& params = node.Params();
  const auto& shown = node.VIPOSt();
  const InstrPars values = node.Values();
  std::vector<StatusItem> items;
  // The loop stops at the shorter of the parameter list and the display options, so a length
  // mismatch drops the extra entries rather than indexing past either list.
  for (std::size_t i = 0; i < params.size() && i < shown.size(); ++i) {
    if (!shown[i].stDefOpt_) continue;
    const InstrParPure& par = *params[i];
    StatusItem item{shown[i].stTextOpt_, std::nullopt};
    // A read parameter needs valid readings and a set parameter needs valid settings; anything
    // else keeps the "***" placeholder, as does an empty value.
    const bool received = (par.IsRead() && node.ReadingsValid()) || (par.IsSet() && node.SettingsValid());
    if (received && i < values.size() && !values[i].empty())
      item.value_ = ValueToText(*par.Range(), values[i], dayForm);
    items.push_back(std::move(item));
  }
  row.texts_[3] = StatusCellText(items);
  row.colours_ = StsColours(link, code, textColour);
  return row;
}

}  // namespace Velmara
