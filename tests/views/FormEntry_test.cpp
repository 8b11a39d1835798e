/*
 * Tests how typed form text becomes instrument settings. CheckEntry reads one text against both
 * the catalogue range and the wire type's own limits, and names the narrower limit when it
 * refuses. SettingDiffers and SettingBackground decide whether a field is marked as differing from
 * what the instrument last reported. On a K631B5 node built from the shipped catalogue,
 * CollectFormSettings assembles the settings to send from the field texts and the shown values,
 * and SettingsAwareness highlights typed values the instrument does not hold. Its highlights
 * change only after Received is called with a new reception.
 */
#include <gtest/gtest.h>

#include "FakePar.hpp"
#include "ShippedCatalogue.hpp"
#include "network/Node.hpp"
#include "values/ValueText.hpp"
#include "views/FormEntry.hpp"

namespace Velmara {
namespace {

// One row: the parameter type, an optional catalogue range, whether the text is in day form, the
// typed text, the expected fault, and the expected range bounds as text (both empty unless the
// value is refused as out of range).
struct EntryCase {
  const wchar_t* type;
  std::optional<double> min, max;
  bool dayForm;
  const wchar_t* text;
  EntryFault fault;
  const wchar_t* low;  // the range named when refused
  const wchar_t* high;
};

// Google Test uses this to name each parameter row in failure output.
void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << ToUtf8(c.type) << " \"" << ToUtf8(c.text) << "\"" << (c.dayForm ? " (days)" : "");
}

class Entries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(Entries, ReadWithinTheCatalogueRangeAndTheWireType) {
  const EntryCase c = GetParam();
  const Velmara::Test::FakePar par(L"P", c.type, "s", c.min, c.max);

  const EntryCheck check = CheckEntry(par, c.text, c.dayForm);

  EXPECT_EQ(check.fault_, c.fault);
  EXPECT_EQ(check.low_, c.low);
  EXPECT_EQ(check.high_, c.high);
  // Any fault leaves value_ empty, and an accepted text always yields a value.
  EXPECT_EQ(check.value_.empty(), c.fault != EntryFault::None);
}

// Short aliases keep each table row on one line; kNone leaves a catalogue bound unset, so only the
// wire type's limits apply.
constexpr auto kOk = EntryFault::None;
constexpr auto kBad = EntryFault::Unreadable;
constexpr auto kOut = EntryFault::OutOfRange;
const std::optional<double> kNone;

// The upper limit of a Del3 wire value, 16777215 seconds, is shown in day form as 194 4:20:15: 194
// days are 16761600 s, and the remaining 15615 s are 4 h 20 min 15 s. In day form the catalogue
// limit 3600 is likewise named as 1:00:00.
INSTANTIATE_TEST_SUITE_P(
    FormEntry, Entries,
    ::testing::Values(
        EntryCase{L"Tper", -40, 40, false, L"12.5", kOk, L"", L""},
        EntryCase{L"Tper", -40, 40, false, L" -40 ", kOk, L"", L""},
        EntryCase{L"Tper", -40, 40, false, L"40.04", kOk, L"", L""},  // held as 40.0
        EntryCase{L"Tper", -40, 40, false, L"40.05", kOut, L"-40", L"40"},
        EntryCase{L"Tper", -40, 40, false, L"41", kOut, L"-40", L"40"},
        EntryCase{L"Tper", -40, 40, false, L"abc", kBad, L"", L""},
        EntryCase{L"Tper", -40, 40, false, L"12x", kBad, L"", L""},
        EntryCase{L"Tper", -40, 40, false, L"", kBad, L"", L""},
        EntryCase{L"Tper", -40, 40, false, L".", kBad, L"", L""},  // the field's first text
        // Catalogue ranges wider than the wire: the wire's limit is the one named.
        EntryCase{L"Tper", -300, 9000, false, L"6300", kOut, L"-273.2", L"6280.3"},
        EntryCase{L"Tper", -300, 9000, false, L"6280.3", kOk, L"", L""},
        EntryCase{L"Hmty", 0, 100000, false, L"7000", kOut, L"0", L"6553.5"},
        EntryCase{L"HmtyD", -5000, 5000, false, L"-3276.9", kOut, L"-3276.8", L"3276.7"},
        EntryCase{L"UChr", kNone, kNone, false, L"256", kOut, L"0", L"255"},  // not 0 on the wire
        EntryCase{L"UChr", kNone, kNone, false, L"-1", kOut, L"0", L"255"},
        EntryCase{L"UChr", kNone, kNone, false, L"12.5", kBad, L"", L""},
        EntryCase{L"UInt16", kNone, kNone, false, L"65535.9", kOk, L"", L""},
        EntryCase{L"UInt16", kNone, kNone, false, L"65536", kOut, L"0", L"65535"},
        EntryCase{L"Del3", 0, 3600, true, L"1:00:00", kOk, L"", L""},
        EntryCase{L"Del3", 0, 3600, true, L"1:00:01", kOut, L"0", L"1:00:00"},
        EntryCase{L"Del3", 0, 3600, true, L"x:00", kBad, L"", L""},
        EntryCase{L"Del3", 0, 3600, false, L"3601", kOut, L"0", L"3600"},
        EntryCase{L"Del3", kNone, kNone, true, L"999 0:00:00", kOut, L"0", L"194 4:20:15"},
        EntryCase{L"Del3", kNone, kNone, false, L"16777216", kOut, L"0", L"16777215"},
        EntryCase{L"Dy3", 1, 30, true, L"0", kOut, L"1", L"30"},  // days are no durations
        EntryCase{L"Bit", kNone, kNone, false, L"1", kOk, L"", L""},
        EntryCase{L"Bit", kNone, kNone, false, L"2", kBad, L"", L""},
        EntryCase{L"Bit", kNone, kNone, false, L"***", kBad, L"", L""}));

// One row: the typed text, the last received value as text (or nullptr), and whether the field is
// expected to be marked.
struct DiffCase {
  const wchar_t* type;
  bool dayForm;
  const wchar_t* typed;
  const wchar_t* received;  // nullptr: not received yet
  bool marked;
};

void PrintTo(const DiffCase& c, std::ostream* os) {
  *os << ToUtf8(c.type) << " \"" << ToUtf8(c.typed) << "\" vs " << (c.received ? ToUtf8(c.received) : "none");
}

class Differs : public ::testing::TestWithParam<DiffCase> {};

// A field is marked, with the quiet background, exactly when the typed value is not what the
// instrument last reported, compared as the instrument holds it.
TEST_P(Differs, MarkAndBackgroundFollowTheValueTheInstrumentHolds) {
  const DiffCase c = GetParam();
  const Velmara::Test::FakePar par(L"P", c.type, "s");
  // Left empty when nothing has been received, which must never mark the field.
  boost::any received;
  if (c.received != nullptr) {
    received = par.Range()->NewValue();
    // The received text is read into the type's own value, so the comparison is against the value
    // as stored and not against the received text.
    ASSERT_TRUE(TextToValue(*par.Range(), c.received, received, c.dayForm));
  }

  const bool marked = SettingDiffers(*par.Range(), c.typed, received, c.dayForm);

  EXPECT_EQ(marked, c.marked);
  // The background is tinted only for a marked field; an unmarked one gets no colour at all.
  EXPECT_EQ(SettingBackground(marked), marked ? std::optional<Rgb>(Rgb{255, 240, 200}) : std::nullopt);
}

// Texts are compared after reading, so 21.50 equals 21.5 and, in day form, 0 1:00:00 equals
// 1:00:00, while a text that does not read, such as 21,5, always counts as differing.
INSTANTIATE_TEST_SUITE_P(
    FormEntry, Differs,
    ::testing::Values(DiffCase{L"Tper", false, L"21.5", L"21.5", false},
                      DiffCase{L"Tper", false, L"21.50", L"21.5", false},  // the same tenths
                      DiffCase{L"Tper", false, L"21.6", L"21.5", true},
                      DiffCase{L"Tper", false, L"21,5", L"21.5", true},    // does not read
                      DiffCase{L"Tper", false, L"***", L"21.5", true},
                      DiffCase{L"Tper", false, L"30", nullptr, false},     // nothing received yet
                      DiffCase{L"Del3", true, L"1:00:00", L"1:00:00", false},
                      DiffCase{L"Del3", true, L"0 1:00:00", L"1:00:00", false},
                      DiffCase{L"Del3", true, L"1:00:01", L"1:00:00", true},
                      DiffCase{L"Bit", false, L"1", L"1", false},
                      DiffCase{L"Bit", false, L"0", L"1", true},
                      DiffCase{L"UChr", false, L"7", L"7", false}));

// The K631B5 form of a normal user: set point free, everything else as the node has it.
class CollectShipped : public ::testing::Test {
 protected:
  void SetUp() override {
    // Node construction below depends on the shipped catalogue, so SetUp stops here if it fails to
    // load.
    ASSERT_TRUE(Velmara::Test::UseShippedCatalogue());
    node_ = std::make_unique<Node>(L"K631B5");
    const ParList& params = node_->Params();
    // Finds TEMP_SP and ADDR by parameter id; an id that is missing leaves its index at 0.
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (params[i]->ParID() == L"TEMP_SP") sp_ = i;
      if (params[i]->ParID() == L"ADDR") addr_ = i;
    }
    // Only the set point is made free, so every other field keeps the value it shows.
    node_->VIPOFrm()[sp_].frmFreeOpt_ = true;
    grid_ = LayoutProgramForm(params, node_->VIPOFrm(), node_->VIPOFrmSub(), node_->VIPOFrmGrp(),
                              {44, true, false});
    // The instrument's settings: every default, address 7.
    for (std::size_t i = 0; i < params.size(); ++i)
      if (params[i]->IsSet()) shown_.push_back(params[i]->Range()->DefaultValue());
    // shown_ holds one value per set parameter, in parameter order, and the address is the last of
    // them.
    ASSERT_TRUE(TextToValue(*params[addr_]->Range(), L"7", shown_.back(), false));
    // One optional text per parameter, indexed like Params(); fields that FormSettingTexts does
    // not return stay without text.
    texts_.assign(params.size(), std::nullopt);
    for (const auto& t : FormSettingTexts(grid_, params, shown_, true, true)) texts_[t.param_] = t.text_;
  }

  // settings_ holds only set parameters, so the parameter index is turned into a settings index by
  // counting the set parameters before it: if parameters 0 and 2 are set and 1 is not, parameter 2
  // maps to k = 1. at() throws if no such setting exists.
  std::wstring SettingText(const FormEntryResult& r, std::size_t param) const {
    std::size_t k = 0;
    for (std::size_t i = 0; i < param; ++i) k += node_->Params()[i]->IsSet() ? 1 : 0;
    return ValueToText(*node_->Params()[param]->Range(), r.settings_.at(k), false);
  }

  // Owned here because grid_, sp_ and addr_ all refer to this node's parameter list.
  std::unique_ptr<Node> node_;
  std::size_t sp_ = 0, addr_ = 0;
  FormGrid grid_;
  InstrPars shown_;
  std::vector<std::optional<std::wstring>> texts_;
};

TEST_F(CollectShipped, TypedValuesAreSentAndTheRestAsShown) {
  texts_[sp_] = L"5.5";

  const FormEntryResult r =
      CollectFormSettings(node_->Params(), node_->VIPOFrm(), grid_, texts_, shown_, true);

  ASSERT_FALSE(r.error_);
  // Every setting is produced, not only the free ones that were typed.
  ASSERT_EQ(r.settings_.size(), node_->SettingCount());
  EXPECT_EQ(SettingText(r, sp_), L"5.5");
  EXPECT_EQ(SettingText(r, addr_), L"7");
}

// A comma is not read as a decimal point, so the whole collection is refused.
TEST_F(CollectShipped, TextThatDoesNotReadBlocksAndNamesTheLabelAndText) {
  texts_[sp_] = L"5,5";

  const FormEntryResult r =
      CollectFormSettings(node_->Params(), node_->VIPOFrm(), grid_, texts_, shown_, true);

  ASSERT_TRUE(r.error_);
  EXPECT_EQ(r.error_->param_, sp_);
  // The error names the field's control on the grid as well as the parameter, so the form can find
  // the field.
  EXPECT_EQ(r.error_->controlId_, grid_.controlOf_[sp_]->id_);
  EXPECT_EQ(r.error_->fault_, EntryFault::Unreadable);
  EXPECT_EQ(r.error_->message_, L"\"" + node_->VIPOFrm()[sp_].frmTextOpt_ +
                                    L"\": the text \"5,5\" is not a value of this parameter. "
                                    L"Nothing was sent or saved.");
}

TEST_F(CollectShipped, ValueOutsideTheCatalogueRangeBlocksAndNamesTheRange) {
  texts_[sp_] = L"45";

  const FormEntryResult r =
      CollectFormSettings(node_->Params(), node_->VIPOFrm(), grid_, texts_, shown_, true);

  ASSERT_TRUE(r.error_);
  EXPECT_EQ(r.error_->fault_, EntryFault::OutOfRange);
  EXPECT_EQ(r.error_->message_, L"\"" + node_->VIPOFrm()[sp_].frmTextOpt_ +
                                    L"\": \"45\" is outside the range -40 to 40. "
                                    L"Nothing was sent or saved.");
}

// The address is not free, so the typed 999 is ignored and the shown 7 is sent. Once the shown
// value is cleared there is nothing to fall back on, and the field's own text must then read.
TEST_F(CollectShipped, FieldsTheUserCannotChangeGiveTheValueOnShow) {
  texts_[addr_] = L"999";
  const FormEntryResult kept =
      CollectFormSettings(node_->Params(), node_->VIPOFrm(), grid_, texts_, shown_, true);
  shown_.back() = boost::any();
  texts_[addr_] = L"***";
  const FormEntryResult unknown =
      CollectFormSettings(node_->Params(), node_->VIPOFrm(), grid_, texts_, shown_, true);

  ASSERT_FALSE(kept.error_);
  EXPECT_EQ(SettingText(kept, addr_), L"7");
  ASSERT_TRUE(unknown.error_);
  EXPECT_EQ(unknown.error_->param_, addr_);
  EXPECT_EQ(unknown.error_->fault_, EntryFault::Unreadable);
}

TEST_F(CollectShipped, AwarenessMarksTypedValuesTheInstrumentDoesNotHold) {
  SettingsAwareness aware;
  // With no reception yet, no field is highlighted, whatever is typed.
  EXPECT_EQ(aware.Highlights(node_->Params(), texts_, true),
            std::vector<bool>(node_->Params().size(), false));  // nothing received yet

  aware.Received(shown_);
  texts_[sp_] = L"2.00";  // the default 2, typed otherwise
  const auto same = aware.Highlights(node_->Params(), texts_, true);
  texts_[sp_] = L"3";
  const auto differs = aware.Highlights(node_->Params(), texts_, true);
  // Text that does not read is highlighted just like a differing value.
  texts_[sp_] = L"abc";
  const auto unreadable = aware.Highlights(node_->Params(), texts_, true);

  EXPECT_EQ(same, std::vector<bool>(node_->Params().size(), false));
  std::vector<bool> onlySp(node_->Params().size(), false);
  onlySp[sp_] = true;
  EXPECT_EQ(differs, onlySp);
  EXPECT_EQ(unreadable, onlySp);
}

TEST_F(CollectShipped, AwarenessClearsOnceAReceptionShowsTheValueHeld) {
  SettingsAwareness aware;
  aware.Received(shown_);
  texts_[sp_] = L"3";
  ASSERT_TRUE(aware.Highlights(node_->Params(), texts_, true)[sp_]);
  const FormEntryResult sent =
      CollectFormSettings(node_->Params(), node_->VIPOFrm(), grid_, texts_, shown_, true);
  ASSERT_FALSE(sent.error_);

  // After this reception the instrument holds the 3 that was typed, so the highlight must go.
  aware.Received(sent.settings_);  // the read-back after the send

  EXPECT_FALSE(aware.Highlights(node_->Params(), texts_, true)[sp_]);
}

}  // namespace
}  // namespace Velmara
