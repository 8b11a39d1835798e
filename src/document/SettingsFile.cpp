/*
 * Writes and reads one instrument's setting values as a "SafeSet" XML archive: the model code, the
 * count of its setting parameters, then one id and value-text pair per parameter in catalogue
 * order. SaveSettings and LoadSettings wrap the archive with the file dialog from SettingsUi, an
 * atomic write or a whole-file read, and one error path that logs and then calls the error box.
 * MixSettings combines old and new values by each parameter's free option. SettingsFileName
 * proposes the name the dialog starts with.
 */
#include "document/SettingsFile.hpp"

#include <boost/serialization/string.hpp>

#include <cstdio>
#include <stdexcept>

#include "base/Assert.hpp"
#include "base/AtomicFile.hpp"
#include "base/LockedLog.hpp"
#include "base/TimeStamp.hpp"
#include "base/Utf8.hpp"
#include "catalogue/CatalogueErrors.hpp"
#include "catalogue/InstrTables.hpp"
#include "catalogue/ParamLists.hpp"
#include "document/ArchiveIO.hpp"
#include "values/ValueText.hpp"

namespace Velmara {

using boost::serialization::make_nvp;

template <class Archive>
void save(Archive& ar, const SafeSettings& s, unsigned) {
  ar << make_nvp("code_", s.code_);
  // The parameter list comes from the catalogue entry for the stored code, so an unknown code
  // throws before anything is written.
  const ParList pars = SettingParams(InstrByCode(s.code_)->Params());
  std::size_t size = pars.size();
  VL_ASSERT(size == s.set_.size(), "size==set_.size()");
  const WrapSize_t wrap(size);
  ar << make_nvp("size", wrap);
  VL_ASSERT(size == s.set_.size(), "size==set_.size()");
  for (std::size_t k = 0; k < size; ++k) {
    const std::wstring id = pars[k]->ParID();
    // Each value is written as text through its parameter's range, so the file holds no binary
    // values.
    const std::wstring v = ValueToText(*pars[k]->Range(), s.set_[k], false);
    ar << make_nvp("id", id);
    ar << make_nvp("v", v);
  }
}

template <class Archive>
void load(Archive& ar, SafeSettings& s, unsigned) {
  ar >> make_nvp("code_", s.code_);
  // `pars` is looked up from the code just read; a code missing from the catalogue throws here,
  // before any value is read.
  const ParList pars = SettingParams(InstrByCode(s.code_)->Params());
  s.set_.clear();
  // Each value starts at its parameter's default, so `set_` already has the catalogue's length
  // before the count is checked against it.
  for (const auto& par : pars) s.set_.push_back(par->Range()->DefaultValue());
  std::size_t size = 0;
  VL_ASSERT(pars.size() == s.set_.size(), "size==set_.size()");
  WrapSize_t wrap(size);
  ar >> make_nvp("size", wrap);
  VL_ASSERT(size == s.set_.size(), "size==set_.size()");
  for (std::size_t k = 0; k < size; ++k) {
    std::wstring id, v;
    ar >> make_nvp("id", id);
    ar >> make_nvp("v", v);
    // The value text is parsed with the parameter at the same position in the catalogue list, so
    // parameter order in the file must match catalogue order.
    if (!TextToValue(*pars[k]->Range(), v, s.set_[k], false))
      throw std::runtime_error("unreadable value text \"" + ToUtf8(v) + "\" for parameter " +
                               ToUtf8(id));
    VL_ASSERT(id == pars[k]->ParID(), "id==par.ParID()");
  }
}

}  // namespace Velmara

BOOST_SERIALIZATION_SPLIT_FREE(Velmara::SafeSettings)

namespace Velmara {

std::string SettingsToXml(const SafeSettings& settings) {
  return WriteXmlArchive("SafeSet", settings);
}

SafeSettings SettingsFromXml(std::string_view text) {
  SafeSettings settings;
  ReadXmlArchive(text, "SafeSet", settings);
  return settings;
}

namespace {

constexpr const char* kSaveContext =
    "Error in void VL::SaveSettings(Node& n,int add,const InstrParValuesC& set)!";
constexpr const char* kLoadContext =
    "Error in bool VL::LoadSettings(Node& n,int add,InstrParValues& set)!";

// Writes the timestamped context line, adds " what= " and the exception text when given, and shows
// the error box only when the windows supplied one.
void Report(const char* context, const char* what, const SettingsUi& ui) {
  ErrorLog() << TimeStampText() << " " << context;
  if (what != nullptr) ErrorLog() << " what= " << what;
  ErrorLog() << "\n";
  if (ui.errorBox_) ui.errorBox_();
}

std::wstring AskPath(const Node& n, int add, bool save, const SettingsUi& ui) {
  // The proposal is SettingsFileName plus ".vlxs", for example "042_<code>_<stamp>.vlxs" for
  // address 42.
  const std::wstring proposed = SettingsFileName(n, add) + L"." + kSettingsExtension;
  std::wstring path = ui.pickFile_ ? ui.pickFile_(proposed, save) : std::wstring();
  // A cancelled dialog, or no dialog supplied, yields an empty path, and the throw routes it
  // through the caller's error report like any other failure.
  if (path.empty()) throw std::runtime_error("length of file name==0");
  return path;
}

}  // namespace

void SaveSettings(Node& n, int add, const InstrParValues& set, const SettingsUi& ui) {
  try {
    const std::wstring path = AskPath(n, add, true, ui);
    const std::string bytes = SettingsToXml(SafeSettings{n.Code(), set});
    // The bytes are serialised before the file is touched, so an archive error leaves any existing
    // file unchanged.
    if (!WriteFileAtomically(std::filesystem::path(ToUtf8(path)), bytes))
      throw std::runtime_error("impossible to open the output stream");
  } catch (const std::exception& e) {
    Report(kSaveContext, e.what(), ui);
  }
}

bool LoadSettings(Node& n, int add, InstrParValues& set, const SettingsUi& ui) {
  try {
    const std::wstring path = AskPath(n, add, false, ui);
    std::string text;
    if (!ReadArchiveFile(path, text)) throw std::runtime_error("impossible to open the input stream");
    SafeSettings loaded = SettingsFromXml(text);
    // A file saved for another model is refused silently: nothing is logged and `set` keeps its
    // old values.
    if (loaded.code_ != n.Code()) return false;
    // `set` is replaced only after the whole file has parsed, so a failed read never leaves it
    // partly filled.
    set = std::move(loaded.set_);
    return true;
  } catch (const std::exception& e) {
    Report(kLoadContext, e.what(), ui);
  }
  return false;
}

bool MixSettings(const Node& n, const InstrParValues* oldV, const InstrParValues& newV,
                 InstrParValues& mixed, bool takeAllNew) {
  if (takeAllNew) {
    mixed = newV;
    return true;
  }
  const bool oldPresent = oldV != nullptr && !oldV->empty();
  const ParList& pars = n.Params();
  const auto& opt = n.VIPOFrm();
  const std::size_t sizeAll = pars.size();
  VL_ASSERT(opt.size() == sizeAll, "opt.size()==sizeAll");
  const std::size_t size = n.SettingCount();
  // `mixed` has one slot per setting parameter; `k` walks those slots while `i` walks all
  // parameters and `opt`. For parameters [read, set free, set not free] with no old values, slot 0
  // gets newV[0], slot 1 stays empty and the result is false.
  mixed.assign(size, boost::any());
  VL_ASSERT(mixed.size() == size, "mixP.size()==size");
  VL_ASSERT(newV.size() == size, "newP.size()==size");
  VL_ASSERT(!oldPresent || oldV->size() == size, "!oldV||oldP.size()==size");
  bool result = true;
  std::size_t k = 0;
  for (std::size_t i = 0; i < sizeAll; ++i) {
    if (!pars[i]->IsSet()) continue;
    if (opt[i].frmFreeOpt_)
      mixed[k] = newV[k];
    else if (oldPresent)
      mixed[k] = (*oldV)[k];
    else
      result = false;
    ++k;
  }
  return result;
}

std::wstring SettingsFileName(const Node& n, int add) {
  return SettingsFileName(n, add, NowSeconds());
}

std::wstring SettingsFileName(const Node& n, int add, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  wchar_t stamp[64];
  std::swprintf(stamp, 64, L"_%04d_%02d_%02d_%02d_%02d_%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  // Adding 1000 and dropping the first digit zero-pads an address of 0 to 999 to three digits: 42
  // gives "1042" and then "042".
  return std::to_wstring(add + 1000).substr(1) + L"_" + n.Code() + stamp;
}

}  // namespace Velmara
