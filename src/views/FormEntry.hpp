#pragma once
// What the user typed in the program form, checked before anything is sent or saved: the
// text must read as the parameter's value, lie within its catalogue minimum and maximum,
// and fit the instrument's wire type (a room must never receive a set point it cannot hold).
// Also the settings awareness: which typed values differ from the instrument's own.

#include <boost/any.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/InstrParPure.hpp"
#include "catalogue/StaticDictInd.hpp"
#include "network/InstrParOpt.hpp"
#include "values/RTType.hpp"
#include "views/ProgramForm.hpp"
#include "views/ViewBasics.hpp"

namespace Velmara {

enum class EntryFault { None, Unreadable, OutOfRange };

struct EntryCheck {
  EntryFault fault_ = EntryFault::None;
  boost::any value_;        // the value read, when the text reads
  std::wstring low_, high_; // the range the value must keep, as texts
};

// Reads one typed text as a value of the parameter and checks it against the catalogue
// range and what the wire type can carry (tenths rounded half up, integers truncated).
EntryCheck CheckEntry(const InstrParPure& par, const std::wstring& text, bool dayForm);

// The token's text in the current language with "%1", "%2", ... replaced by the names in
// order (each place once, left to right; a name is never searched again).
std::wstring FormText(const StaticDictInd& token, const std::vector<std::wstring>& names);

// The messages naming the parameter (its form label), the text typed and the range.
std::wstring UnreadableEntryMessage(const std::wstring& label, const std::wstring& text);
std::wstring OutOfRangeEntryMessage(const std::wstring& label, const std::wstring& text,
                                    const std::wstring& low, const std::wstring& high);

struct FormEntryError {
  std::size_t param_ = 0;  // position in the model's parameter list
  int controlId_ = 0;
  EntryFault fault_ = EntryFault::Unreadable;
  std::wstring message_;
};

struct FormEntryResult {
  InstrPars settings_;  // settings order; complete only without an error
  std::optional<FormEntryError> error_;
};

// The settings to send or save: for each IsSet parameter in model order, the text of its
// control read back (texts: one per model parameter, empty for those without a control),
// else the value on show (shown: settings order). The first faulty field stops the
// collection; nothing then may be sent or saved. A field the user cannot change gives the
// value on show unchecked (it is what the instrument reported); without one, its text.
FormEntryResult CollectFormSettings(const ParList& params, const std::vector<InstrParOptFrm>& frm,
                                    const FormGrid& grid,
                                    const std::vector<std::optional<std::wstring>>& texts,
                                    const InstrPars& shown, bool dayForm);

// Whether a settings field is marked: its text does not read, or reads as another value than
// the one last received, compared as the instrument holds them ("21.50" is 21.5). An empty
// received value (not known yet) marks nothing.
bool SettingDiffers(const RTTRange& range, const std::wstring& text, const boost::any& received,
                    bool dayForm);

// The quiet background of a marked field: a pale amber that leaves the text easy to read.
inline constexpr Rgb kSettingDiffersBackground{255, 240, 200};
// The background a settings field gets; none keeps the field's own.
std::optional<Rgb> SettingBackground(bool differs);

// Remembers the settings the instrument last reported and tells which typed values differ.
class SettingsAwareness {
 public:
  // Settings from a reception (settings order); a send does not count.
  void Received(const InstrPars& settings) { received_ = settings; }

  // Per model parameter: true for a setting whose control text differs from (or does not
  // read as) the value last received. Nothing is marked before a reception.
  std::vector<bool> Highlights(const ParList& params,
                               const std::vector<std::optional<std::wstring>>& texts,
                               bool dayForm) const;

 private:
  InstrPars received_;
};

}  // namespace Velmara
