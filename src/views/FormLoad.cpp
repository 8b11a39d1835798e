#include "views/FormLoad.hpp"

#include <exception>

#include "catalogue/DictTokens.hpp"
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
  return FormText(CTW_Load_Other_Model, {fileModel.empty() ? L"?" : fileModel, ownModel});
}

void KeepOwnAddress(const ParList& params, InstrParValues& settings, int address) {
  std::size_t k = 0;
  for (const auto& par : params) {
    if (!par->IsSet()) continue;
    const std::size_t at = k++;
    if (!par->IsMaNetAdd() || at >= settings.size()) continue;
    boost::any value = par->Range()->NewValue();
    if (TextToValue(*par->Range(), std::to_wstring(address), value, false))
      settings[at] = std::move(value);
  }
}

FormLoadResult LoadFormSettings(const Node& node, int address, bool supervisor,
                                const SettingsUi& ui) {
  FormLoadResult result;
  std::wstring chosen;
  bool reported = false;
  SettingsUi watched;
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
  const InstrParValues* old = node.SettingsValid() ? &current : nullptr;
  if (!MixSettings(node, old, loaded, result.settings_, supervisor)) {
    result.settings_.clear();
    return result;
  }
  KeepOwnAddress(node.Params(), result.settings_, address);
  result.ok_ = true;
  return result;
}

}  // namespace Velmara
