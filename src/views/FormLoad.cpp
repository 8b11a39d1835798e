/*
 * Loads a settings file into the form's values and sends nothing. LoadSettings reads the file
 * through wrapped UI hooks, MixSettings merges it with the node's current settings, and
 * KeepOwnAddress writes the instrument's own address into the merged values. A failure with no
 * error box gets a message: OtherModelMessage when a chosen file was rejected, MixRefusedMessage
 * when the mix was refused. When no file was picked, or an error box was shown, the result has
 * neither settings nor message.
 */
#include "views/FormLoad.hpp"

#include <exception>
#include <vector>

#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "document/XmlEnvelope.hpp"
#include "views/FormEntry.hpp"
#include "values/ValueText.hpp"

namespace Velmara {

namespace {

// The model code a settings file names; empty when it cannot be read again.
std::wstring FileModel(const std::wstring& path) {
  try {
    std::string text;
    if (!ReadArchiveFile(path, text)) return {};
    return SettingsFromXml(text).code_;
  } catch (const std::exception&) {
    return {};  // changed under our feet: the message then names no model for the file
  }
}

}  // namespace

std::wstring OtherModelMessage(const std::wstring& fileModel, const std::wstring& ownModel) {
  // A file model that could not be read again shows as "?".
  return FormText(CTW_Load_Other_Model, {fileModel.empty() ? L"?" : fileModel, ownModel});
}

void KeepOwnAddress(const ParList& params, InstrParValues& settings, int address) {
  // k counts set parameters only, because settings holds one value per set parameter and an unset
  // parameter takes no slot.
  std::size_t k = 0;
  for (const auto& par : params) {
    if (!par->IsSet()) continue;
    const std::size_t at = k++;
    if (!par->IsMaNetAdd() || at >= settings.size()) continue;
    boost::any value = par->Range()->NewValue();
    // A fresh value of the parameter's range is filled from the address's decimal text; if the
    // range rejects that text, the loaded value stays.
    if (TextToValue(*par->Range(), std::to_wstring(address), value, false))
      settings[at] = std::move(value);
  }
}

std::wstring MixRefusedMessage(const Node& node, bool settingsReceived, bool supervisor) {
  constexpr std::size_t kNamed = 5;
  std::vector<std::wstring> names;
  std::size_t notFree = 0;
  const ParList& pars = node.Params();
  const auto& frm = node.VIPOFrm();
  for (std::size_t i = 0; i < pars.size() && i < frm.size(); ++i) {
    if (!pars[i]->IsSet() || frm[i].frmFreeOpt_) continue;
    // notFree counts every blocking field, but only the first five are named; for example, seven
    // blocking fields name five and add "(+2)".
    if (++notFree > kNamed) continue;
    names.push_back(frm[i].frmTextOpt_.empty() ? pars[i]->DialogText() : frm[i].frmTextOpt_);
  }
  std::vector<std::wstring> parts;
  if (!settingsReceived) parts.push_back(Translate(CTW_Mix_No_Settings));
  if (!supervisor) parts.push_back(Translate(CTW_Mix_No_Supervisor));
  if (notFree > 0) {
    std::wstring list;
    for (const std::wstring& name : names) list += (list.empty() ? L"" : L", ") + name;
    if (notFree > kNamed) list += L" (+" + std::to_wstring(notFree - kNamed) + L")";
    parts.push_back(FormText(CTW_Mix_Not_Free, {list}));
  }
  std::wstring why;
  for (const std::wstring& part : parts) why += (why.empty() ? L"" : L"; ") + part;
  return FormText(CTW_Mix_Refused, {why});
}

FormLoadResult LoadFormSettings(const Node& node, int address, bool supervisor,
                                const SettingsUi& ui) {
  FormLoadResult result;
  std::wstring chosen;
  bool reported = false;
  SettingsUi watched;
  // The wrapped hooks record the file the user picked and whether an error box appeared, so a
  // later failure can be told apart.
  watched.pickFile_ = [&](const std::wstring& proposed, bool save) {
    chosen = ui.pickFile_ ? ui.pickFile_(proposed, save) : std::wstring();
    return chosen;
  };
  watched.errorBox_ = [&] {
    reported = true;
    if (ui.errorBox_) ui.errorBox_();
  };

  Node reader(node);  // LoadSettings only reads the node
  InstrParValues loaded;
  if (!LoadSettings(reader, address, loaded, watched)) {
    // Without an error report the file was sound but of another model.
    if (!reported && !chosen.empty()) result.message_ = OtherModelMessage(FileModel(chosen), node.Code());
    return result;
  }
  const InstrParValues current = node.CurrentSettings();
  // Without valid current settings, MixSettings gets null as old values, and a refusal names the
  // missing settings.
  const InstrParValues* old = node.SettingsValid() ? &current : nullptr;
  if (!MixSettings(node, old, loaded, result.settings_, supervisor)) {
    // A refused mix returns no values, so the caller has nothing partial to show.
    result.settings_.clear();
    result.message_ = MixRefusedMessage(node, old != nullptr, supervisor);
    return result;
  }
  KeepOwnAddress(node.Params(), result.settings_, address);
  result.ok_ = true;
  return result;
}

}  // namespace Velmara
