/*
 * Keeps a process-wide registry of dictionary token texts. Each StaticDictInd defined at namespace
 * scope adds its text during static initialisation and removes it again during static destruction.
 * The registry keeps texts seen for the first time in registration order, and records later
 * repeats separately. RegisteredTokens therefore lists each text once, while TokenRepetitionText
 * reports the repeats. The dictionary's completeness check walks that ordered list against the
 * tokens read from tblToTranslate.xml, so every text defined here needs a matching record there.
 */
#include "catalogue/DictTokens.hpp"

#include <algorithm>
#include <unordered_set>

#include "catalogue/KeyedTable.hpp"

// The registry and the token objects share this file on purpose: whoever asks the registry
// links this object file, and with it every token, even from a static library.

namespace Velmara {
namespace {

// Filled during static initialisation, before main; a function-local static so that it
// exists before the first token object of any translation unit is built.
struct TokenRegistry {
  // Holds every text registered at least once, giving the constructor its duplicate test in
  // constant time on average.
  std::unordered_set<std::wstring> known_;
  // Holds texts in first-registration order, each once; this is the list that RegisteredTokens
  // hands out by reference.
  std::vector<std::wstring> order_;
  // Holds every registration after the first of a text, one entry per repeat. Three objects with
  // the same text leave one entry in order_ and two here.
  std::vector<std::wstring> repeated_;
};

// The registry finishes construction inside the first token's constructor, before that token is
// complete. It is therefore destroyed after every token built through it, so the destructors below
// can still reach it.
TokenRegistry& Registry() {
  static TokenRegistry registry;
  return registry;
}

}  // namespace

// A new text goes into known_ and order_. A repeat only marks this object and appends to
// repeated_, leaving order_ untouched so the first object keeps its place.
StaticDictInd::StaticDictInd(const wchar_t* token) : token_(token) {
  TokenRegistry& reg = Registry();
  if (reg.known_.insert(token_).second) {
    reg.order_.push_back(token_);
  } else {
    repeated_ = true;
    reg.repeated_.push_back(token_);
  }
}

// Undoes this object's registration. Static objects are destroyed in reverse order of
// construction, so the search runs from the back and removes the newest matching entry;
// std::next(it).base() turns the reverse iterator into the forward iterator of that same element
// for erase. Only a first registration removes the text from known_, since a repeat never added
// it. Example: two objects with text A give order_ [A] and repeated_ [A]; the later one is
// destroyed first and empties repeated_, then the earlier one empties order_ and known_.
StaticDictInd::~StaticDictInd() {
  TokenRegistry& reg = Registry();
  auto& list = repeated_ ? reg.repeated_ : reg.order_;
  const auto it = std::find(list.rbegin(), list.rend(), token_);
  if (it != list.rend()) list.erase(std::next(it).base());
  if (!repeated_) reg.known_.erase(token_);
}

// Returns a reference to the live list, so a caller holding it sees any later registration or
// removal.
const std::vector<std::wstring>& RegisteredTokens() { return Registry().order_; }

// Hands the repeats, in registration order, to RepetitionText; an empty list means no text was
// registered twice.
std::wstring TokenRepetitionText() { return RepetitionText(Registry().repeated_); }

// The tokens, in registration order: menus, dialogs, status bar, prompts, views, graph,
// link states.

const StaticDictInd CTW_ID_APP_EXIT(L"CTW_ID_APP_EXIT");
// From here the objects register in the order written, each new text appending one entry to
// order_. Each object's text equals its variable name, and lookups in the dictionary go by text.
// Renaming a variable alone changes no lookup, while changing a text needs a matching tokId record
// in tblToTranslate.xml.
const StaticDictInd CTW_POP_File(L"CTW_POP_File");
const StaticDictInd CTW_ID_FILE_NEW(L"CTW_ID_FILE_NEW");
const StaticDictInd CTW_ID_FILE_OPEN(L"CTW_ID_FILE_OPEN");
const StaticDictInd CTW_ID_FILE_CLOSE(L"CTW_ID_FILE_CLOSE");
const StaticDictInd CTW_ID_FILE_SAVE(L"CTW_ID_FILE_SAVE");
const StaticDictInd CTW_ID_FILE_SAVE_AS(L"CTW_ID_FILE_SAVE_AS");
const StaticDictInd CTW_ID_FILE_PRINT(L"CTW_ID_FILE_PRINT");
const StaticDictInd CTW_ID_FILE_PRINT_PREVIEW(L"CTW_ID_FILE_PRINT_PREVIEW");
const StaticDictInd CTW_ID_FILE_PRINT_SETUP(L"CTW_ID_FILE_PRINT_SETUP");
// Only the first member of this numbered series is defined in this group; the CTW_TBL_ series
// further down runs from 1 to 16.
const StaticDictInd CTW_ID_FILE_MRU_FILE1(L"CTW_ID_FILE_MRU_FILE1");
// Adding a token anywhere in this list also means adding a tokId record to tblToTranslate.xml and
// a trTok record to every chkTrTo_ language file. The loader throws DictNotInit when the record
// counts differ.
const StaticDictInd CTW_POP_Edit(L"CTW_POP_Edit");
const StaticDictInd CTW_ID_EDIT_UNDO(L"CTW_ID_EDIT_UNDO");
const StaticDictInd CTW_ID_EDIT_CUT(L"CTW_ID_EDIT_CUT");
const StaticDictInd CTW_ID_EDIT_COPY(L"CTW_ID_EDIT_COPY");
const StaticDictInd CTW_ID_EDIT_PASTE(L"CTW_ID_EDIT_PASTE");
const StaticDictInd CTW_ID_EDIT_LANGUAGE(L"CTW_ID_EDIT_LANGUAGE");
const StaticDictInd CTW_ID_EDIT_LOGIN(L"CTW_ID_EDIT_LOGIN");
// Texts that differ only by a suffix such as _SUP are separate tokens, each with its own position
// and its own translation.
const StaticDictInd CTW_ID_EDIT_LOGIN_SUP(L"CTW_ID_EDIT_LOGIN_SUP");
const StaticDictInd CTW_ID_EDIT_CHANGE_PASS(L"CTW_ID_EDIT_CHANGE_PASS");
const StaticDictInd CTW_ID_EDIT_CHANGE_PASS_SUP(L"CTW_ID_EDIT_CHANGE_PASS_SUP");
const StaticDictInd CTW_ID_EDIT_RX(L"CTW_ID_EDIT_RX");
const StaticDictInd CTW_ID_EDIT_TROUBLESHOOT_S_COMM(L"CTW_ID_EDIT_TROUBLESHOOT_S_COMM");
const StaticDictInd CTW_ID_EDIT_GLOBAL(L"CTW_ID_EDIT_GLOBAL");
// Texts are compared exactly, letter case included, so a text written with different capitals
// counts as a different token.
const StaticDictInd CTW_POP_Format_options(L"CTW_POP_Format_options");
const StaticDictInd CTW_ID_EDIT_FONT_OPTION(L"CTW_ID_EDIT_FONT_OPTION");
const StaticDictInd CTW_ID_EDIT_FONTFORSTATUS(L"CTW_ID_EDIT_FONTFORSTATUS");
const StaticDictInd CTW_ID_EDIT_FONTFORGRAPH(L"CTW_ID_EDIT_FONTFORGRAPH");
const StaticDictInd CTW_ID_EDIT_FONTFORPROGRAM(L"CTW_ID_EDIT_FONTFORPROGRAM");
const StaticDictInd CTW_ID_EDIT_ROWSPERCOLUMN(L"CTW_ID_EDIT_ROWSPERCOLUMN");
const StaticDictInd CTW_ID_GRAPHIC_NUMBER_FORMAT(L"CTW_ID_GRAPHIC_NUMBER_FORMAT");
const StaticDictInd CTW_ID_EDIT_DATEFORMAT(L"CTW_ID_EDIT_DATEFORMAT");
const StaticDictInd CTW_ID_EDIT_GRAPHICDATEANGLE(L"CTW_ID_EDIT_GRAPHICDATEANGLE");
const StaticDictInd CTW_ID_EDIT_DATE_RIGHT_ALIGN(L"CTW_ID_EDIT_DATE_RIGHT_ALIGN");
const StaticDictInd CTW_ID_EDIT_GRAPHIC_SPACING(L"CTW_ID_EDIT_GRAPHIC_SPACING");
// This text mixes capitals and lower case while its neighbours are all capitals; a catalogue
// record must match it letter for letter.
const StaticDictInd CTW_ID_Graph_Line_Thickness(L"CTW_ID_Graph_Line_Thickness");
const StaticDictInd CTW_ID_EDIT_TIME_INTERVALS_AS_DHMS(L"CTW_ID_EDIT_TIME_INTERVALS_AS_DHMS");
const StaticDictInd CTW_ID_EDIT_MODIFY_THE_ALARM_PROGR(L"CTW_ID_EDIT_MODIFY_THE_ALARM_PROGR");
const StaticDictInd CTW_ID_EDIT_TEST_THE_ALARM_PROGR(L"CTW_ID_EDIT_TEST_THE_ALARM_PROGR");
const StaticDictInd CTW_ID_EDIT_EDIT(L"CTW_ID_EDIT_EDIT");
const StaticDictInd CTW_ID_EDIT_ADD(L"CTW_ID_EDIT_ADD");
const StaticDictInd CTW_ID_EDIT_REMOVE(L"CTW_ID_EDIT_REMOVE");
const StaticDictInd CTW_ID_EDIT_PROGRAM(L"CTW_ID_EDIT_PROGRAM");
// Position in this list has no effect on a token's dictionary position, which comes only from the
// order of records in tblToTranslate.xml.
const StaticDictInd CTW_POP_View(L"CTW_POP_View");
const StaticDictInd CTW_ID_VIEW_TOOLBAR(L"CTW_ID_VIEW_TOOLBAR");
const StaticDictInd CTW_ID_VIEW_STATUS_BAR(L"CTW_ID_VIEW_STATUS_BAR");
const StaticDictInd CTW_ID_VIEW_OPTIONS(L"CTW_ID_VIEW_OPTIONS");
const StaticDictInd CTW_ID_VIEW_STATUS(L"CTW_ID_VIEW_STATUS");
const StaticDictInd CTW_ID_VIEW_GRAPHIC(L"CTW_ID_VIEW_GRAPHIC");
const StaticDictInd CTW_ID_VIEW_EXPORT_EXCEL(L"CTW_ID_VIEW_EXPORT_EXCEL");
const StaticDictInd CTW_ID_VIEW_RX_STATUS(L"CTW_ID_VIEW_RX_STATUS");
const StaticDictInd CTW_ID_VIEW_CLOSE_STATUS(L"CTW_ID_VIEW_CLOSE_STATUS");
// Every object here is const and is only read through its text, so the registry is the only state
// these definitions change.
const StaticDictInd CTW_POP_Window(L"CTW_POP_Window");
const StaticDictInd CTW_ID_WINDOW_NEW(L"CTW_ID_WINDOW_NEW");
const StaticDictInd CTW_ID_WINDOW_CASCADE(L"CTW_ID_WINDOW_CASCADE");
const StaticDictInd CTW_ID_WINDOW_TILE_HORZ(L"CTW_ID_WINDOW_TILE_HORZ");
const StaticDictInd CTW_ID_WINDOW_ARRANGE(L"CTW_ID_WINDOW_ARRANGE");
// The registry sees this object as one more text in order_; grouping by blank lines or comments in
// this file means nothing to it.
const StaticDictInd CTW_POP_Help(L"CTW_POP_Help");
const StaticDictInd CTW_ID_APP_ABOUT(L"CTW_ID_APP_ABOUT");
const StaticDictInd CTW_ID_INSTRUMENT_USER_MANUALS(L"CTW_ID_INSTRUMENT_USER_MANUALS");
const StaticDictInd CTW_ID_PROGRAM_HELP(L"CTW_ID_PROGRAM_HELP");
// The texts from here to CTW_ID_PLEASE_SEL_AN_INSTR_TYPE begin with CTW_ID_, like the menu texts
// above, but each is still a distinct string and a distinct registry entry.
const StaticDictInd CTW_ID_EDINSTR_CAPTION(L"CTW_ID_EDINSTR_CAPTION");
const StaticDictInd CTW_ID_INSTR_EDIT_MORE(L"CTW_ID_INSTR_EDIT_MORE");
const StaticDictInd CTW_ID_INSTR_EDIT_ACTIVE(L"CTW_ID_INSTR_EDIT_ACTIVE");
const StaticDictInd CTW_ID_INSTR_EDIT_COPY_ADV_FROM(L"CTW_ID_INSTR_EDIT_COPY_ADV_FROM");
const StaticDictInd CTW_ID_INSTR_EDIT_READ_CAPTION(L"CTW_ID_INSTR_EDIT_READ_CAPTION");
const StaticDictInd CTW_ID_INSTR_EDIT_SET_CAPTION(L"CTW_ID_INSTR_EDIT_SET_CAPTION");
const StaticDictInd CTW_ID_INSTR_EDIT_READ_ACTIVE(L"CTW_ID_INSTR_EDIT_READ_ACTIVE");
const StaticDictInd CTW_ID_INSTR_EDIT_READ_ST_UP(L"CTW_ID_INSTR_EDIT_READ_ST_UP");
const StaticDictInd CTW_ID_INSTR_EDIT_REG_ACTIVE(L"CTW_ID_INSTR_EDIT_REG_ACTIVE");
const StaticDictInd CTW_ID_INSTR_EDIT_REG_ST_UP(L"CTW_ID_INSTR_EDIT_REG_ST_UP");
const StaticDictInd CTW_ID_INSTR_EDIT_RV_ACTIVE(L"CTW_ID_INSTR_EDIT_RV_ACTIVE");
const StaticDictInd CTW_ID_INSTR_EDIT_RP_ACTIVE(L"CTW_ID_INSTR_EDIT_RP_ACTIVE");
const StaticDictInd CTW_ID_INSTR_EDIT_NOL_ACTIVE(L"CTW_ID_INSTR_EDIT_NOL_ACTIVE");
const StaticDictInd CTW_ID_EDINSTR_INSTR_NR(L"CTW_ID_EDINSTR_INSTR_NR");
// A text defined twice, here or in another translation unit, is not rejected: it lands in
// repeated_ and is reported only through TokenRepetitionText.
const StaticDictInd CTW_ID_EDINSTR_NAME(L"CTW_ID_EDINSTR_NAME");
const StaticDictInd CTW_ID_EDINSTR_READ_INT(L"CTW_ID_EDINSTR_READ_INT");
const StaticDictInd CTW_ID_EDINSTR_READ_NEXT(L"CTW_ID_EDINSTR_READ_NEXT");
const StaticDictInd CTW_ID_EDINSTR_REG_INT(L"CTW_ID_EDINSTR_REG_INT");
const StaticDictInd CTW_ID_EDINSTR_REG_NEXT(L"CTW_ID_EDINSTR_REG_NEXT");
const StaticDictInd CTW_ID_EDINSTR_UPD_INT(L"CTW_ID_EDINSTR_UPD_INT");
const StaticDictInd CTW_ID_EDINSTR_UPD_NEXT(L"CTW_ID_EDINSTR_UPD_NEXT");
const StaticDictInd CTW_ID_EDINSTR_PRINT_INT(L"CTW_ID_EDINSTR_PRINT_INT");
const StaticDictInd CTW_ID_EDINSTR_PRINT_NEXT(L"CTW_ID_EDINSTR_PRINT_NEXT");
const StaticDictInd CTW_ID_EDINSTR_LOST_LINK_TO(L"CTW_ID_EDINSTR_LOST_LINK_TO");
const StaticDictInd CTW_ID_PLEASE_SEL_AN_INSTR(L"CTW_ID_PLEASE_SEL_AN_INSTR");
const StaticDictInd CTW_ID_PLEASE_SEL_AN_INSTR_TYPE(L"CTW_ID_PLEASE_SEL_AN_INSTR_TYPE");
// CTW_ID_GLOBAL_OPTIONS differs from CTW_ID_EDIT_GLOBAL above, so both need records in the
// catalogue.
const StaticDictInd CTW_ID_GLOBAL_OPTIONS(L"CTW_ID_GLOBAL_OPTIONS");
const StaticDictInd CTW_ID_GLOB_OPT_BROAD_ACTIVE(L"CTW_ID_GLOB_OPT_BROAD_ACTIVE");
const StaticDictInd CTW_ID_GLOPT_BROADC_INT(L"CTW_ID_GLOPT_BROADC_INT");
const StaticDictInd CTW_ID_GLOPT_BROADC_ADD(L"CTW_ID_GLOPT_BROADC_ADD");
// Numbered variants such as ACTIVE2 and ACTIVE3 are separate texts, so none of them counts as a
// repeat of CTW_ID_GLOB_OPT_BROAD_ACTIVE.
const StaticDictInd CTW_ID_GLOB_OPT_BROAD_ACTIVE2(L"CTW_ID_GLOB_OPT_BROAD_ACTIVE2");
const StaticDictInd CTW_ID_GLOB_OPT_BROAD_ACTIVE3(L"CTW_ID_GLOB_OPT_BROAD_ACTIVE3");
const StaticDictInd CTW_ID_GLOB_OPT_NET_ALARM_EN(L"CTW_ID_GLOB_OPT_NET_ALARM_EN");
const StaticDictInd CTW_ID_GLOPT_BLACK_TO(L"CTW_ID_GLOPT_BLACK_TO");
const StaticDictInd CTW_ID_FROM_TO(L"CTW_ID_FROM_TO");
const StaticDictInd CTW_ID_FROM(L"CTW_ID_FROM");
const StaticDictInd CTW_ID_TO(L"CTW_ID_TO");
// Objects in this file register in definition order, but the order between this file and token
// objects in other translation units is not fixed by the language.
const StaticDictInd CTW_ID_PASSWORD(L"CTW_ID_PASSWORD");
const StaticDictInd CTW_ID_OLD_PASSWORD(L"CTW_ID_OLD_PASSWORD");
const StaticDictInd CTW_ID_NEW_PASSWORD(L"CTW_ID_NEW_PASSWORD");
const StaticDictInd CTW_ID_CONFIRM_PASSWORD(L"CTW_ID_CONFIRM_PASSWORD");
const StaticDictInd CTW_ID_PLS_SEL_LNG(L"CTW_ID_PLS_SEL_LNG");
// The texts from here on no longer share the CTW_ID_ prefix, and the registry treats them exactly
// like those above.
const StaticDictInd CTW_MAIN_FRAME_TITLE(L"CTW_MAIN_FRAME_TITLE");
const StaticDictInd CTW_STB_READY(L"CTW_STB_READY");
const StaticDictInd CTW_STB_CAP(L"CTW_STB_CAP");
const StaticDictInd CTW_STB_NUM(L"CTW_STB_NUM");
const StaticDictInd CTW_STB_SCRL(L"CTW_STB_SCRL");
// These ten objects form five OK and KO pairs, each half its own token with its own translation.
const StaticDictInd CTW_RX_OK(L"CTW_RX_OK");
const StaticDictInd CTW_RX_KO(L"CTW_RX_KO");
const StaticDictInd CTW_RG_OK(L"CTW_RG_OK");
const StaticDictInd CTW_RG_KO(L"CTW_RG_KO");
const StaticDictInd CTW_RY_OK(L"CTW_RY_OK");
const StaticDictInd CTW_RY_KO(L"CTW_RY_KO");
const StaticDictInd CTW_RH_OK(L"CTW_RH_OK");
const StaticDictInd CTW_RH_KO(L"CTW_RH_KO");
const StaticDictInd CTW_TY_OK(L"CTW_TY_OK");
const StaticDictInd CTW_TY_KO(L"CTW_TY_KO");
// A registered text missing from tblToTranslate.xml makes DictionaryIsComplete return false, and
// Translate of that object throws DictBadPos.
const StaticDictInd CTW_PLS_CHK_DATE(L"CTW_PLS_CHK_DATE");
// Many CTW_TBL_ texts repeat a CTW_ID_ text with the TBL_ part added, for example
// CTW_TBL_ID_FILE_NEW beside CTW_ID_FILE_NEW. Being different strings, both enter order_ and both
// need their own catalogue records.
const StaticDictInd CTW_TBL_ID_FILE_NEW(L"CTW_TBL_ID_FILE_NEW");
const StaticDictInd CTW_TBL_ID_FILE_OPEN(L"CTW_TBL_ID_FILE_OPEN");
const StaticDictInd CTW_TBL_ID_FILE_CLOSE(L"CTW_TBL_ID_FILE_CLOSE");
const StaticDictInd CTW_TBL_ID_FILE_SAVE(L"CTW_TBL_ID_FILE_SAVE");
const StaticDictInd CTW_TBL_ID_FILE_SAVE_AS(L"CTW_TBL_ID_FILE_SAVE_AS");
const StaticDictInd CTW_TBL_ID_FILE_PAGE_SETUP(L"CTW_TBL_ID_FILE_PAGE_SETUP");
const StaticDictInd CTW_TBL_ID_FILE_PRINT_SETUP(L"CTW_TBL_ID_FILE_PRINT_SETUP");
const StaticDictInd CTW_TBL_ID_FILE_PRINT(L"CTW_TBL_ID_FILE_PRINT");
const StaticDictInd CTW_TBL_ID_FILE_PRINT_PREVIEW(L"CTW_TBL_ID_FILE_PRINT_PREVIEW");
const StaticDictInd CTW_TBL_ID_APP_ABOUT(L"CTW_TBL_ID_APP_ABOUT");
const StaticDictInd CTW_TBL_ID_APP_EXIT(L"CTW_TBL_ID_APP_EXIT");
// These sixteen numbered texts are sixteen separate tokens; a seventeenth would need its own
// object and its own records in every file.
const StaticDictInd CTW_TBL_ID_FILE_MRU_FILE1(L"CTW_TBL_ID_FILE_MRU_FILE1");
const StaticDictInd CTW_TBL_ID_FILE_MRU_FILE2(L"CTW_TBL_ID_FILE_MRU_FILE2");
const StaticDictInd CTW_TBL_ID_FILE_MRU_FILE3(L"CTW_TBL_ID_FILE_MRU_FILE3");
const StaticDictInd CTW_TBL_ID_FILE_MRU_FILE4(L"CTW_TBL_ID_FILE_MRU_FILE4");
const StaticDictInd CTW_TBL_ID_FILE_MRU_FILE5(L"CTW_TBL_ID_FILE_MRU_FILE5");
const StaticDictInd CTW_TBL_ID_FILE_MRU_FILE6(L"CTW_TBL_ID_FILE_MRU_FILE6");
const StaticDictInd CTW_TBL_ID_FILE_MRU_FILE7(L"CTW_TBL_ID_FILE_MRU_FILE7");
const StaticDictInd CTW_TBL_ID_FILE_MRU_FILE8(L"CTW_TBL_ID_FILE_MRU_FILE8");
const StaticDictInd CTW_TBL_ID_FILE_MRU_FILE9(L"CTW_TBL_ID_FILE_MRU_FILE9");
const StaticDictInd CTW_TBL_ID_FILE_MRU_FILE10(L"CTW_TBL_ID_FILE_MRU_FILE10");
const StaticDictInd CTW_TBL_ID_FILE_MRU_FILE11(L"CTW_TBL_ID_FILE_MRU_FILE11");
const StaticDictInd CTW_TBL_ID_FILE_MRU_FILE12(L"CTW_TBL_ID_FILE_MRU_FILE12");
const StaticDictInd CTW_TBL_ID_FILE_MRU_FILE13(L"CTW_TBL_ID_FILE_MRU_FILE13");
const StaticDictInd CTW_TBL_ID_FILE_MRU_FILE14(L"CTW_TBL_ID_FILE_MRU_FILE14");
const StaticDictInd CTW_TBL_ID_FILE_MRU_FILE15(L"CTW_TBL_ID_FILE_MRU_FILE15");
const StaticDictInd CTW_TBL_ID_FILE_MRU_FILE16(L"CTW_TBL_ID_FILE_MRU_FILE16");
// Texts that appear here and also in the CTW_ID_ group, such as the window texts, are still kept
// apart by the TBL_ part of the string.
const StaticDictInd CTW_TBL_ID_NEXT_PANE(L"CTW_TBL_ID_NEXT_PANE");
const StaticDictInd CTW_TBL_ID_PREV_PANE(L"CTW_TBL_ID_PREV_PANE");
const StaticDictInd CTW_TBL_ID_WINDOW_NEW(L"CTW_TBL_ID_WINDOW_NEW");
const StaticDictInd CTW_TBL_ID_WINDOW_ARRANGE(L"CTW_TBL_ID_WINDOW_ARRANGE");
const StaticDictInd CTW_TBL_ID_WINDOW_CASCADE(L"CTW_TBL_ID_WINDOW_CASCADE");
const StaticDictInd CTW_TBL_ID_WINDOW_TILE_HORZ(L"CTW_TBL_ID_WINDOW_TILE_HORZ");
const StaticDictInd CTW_TBL_ID_WINDOW_TILE_VERT(L"CTW_TBL_ID_WINDOW_TILE_VERT");
const StaticDictInd CTW_TBL_ID_WINDOW_SPLIT(L"CTW_TBL_ID_WINDOW_SPLIT");
// CTW_TBL_ID_EDIT_REDO and CTW_TBL_ID_EDIT_SELECT_ALL below have no CTW_ID_ counterpart in this
// file; nothing here requires one.
const StaticDictInd CTW_TBL_ID_EDIT_CLEAR(L"CTW_TBL_ID_EDIT_CLEAR");
const StaticDictInd CTW_TBL_ID_EDIT_CLEAR_ALL(L"CTW_TBL_ID_EDIT_CLEAR_ALL");
const StaticDictInd CTW_TBL_ID_EDIT_COPY(L"CTW_TBL_ID_EDIT_COPY");
const StaticDictInd CTW_TBL_ID_EDIT_CUT(L"CTW_TBL_ID_EDIT_CUT");
const StaticDictInd CTW_TBL_ID_EDIT_FIND(L"CTW_TBL_ID_EDIT_FIND");
const StaticDictInd CTW_TBL_ID_EDIT_PASTE(L"CTW_TBL_ID_EDIT_PASTE");
const StaticDictInd CTW_TBL_ID_EDIT_REPEAT(L"CTW_TBL_ID_EDIT_REPEAT");
const StaticDictInd CTW_TBL_ID_EDIT_REPLACE(L"CTW_TBL_ID_EDIT_REPLACE");
const StaticDictInd CTW_TBL_ID_EDIT_SELECT_ALL(L"CTW_TBL_ID_EDIT_SELECT_ALL");
const StaticDictInd CTW_TBL_ID_EDIT_UNDO(L"CTW_TBL_ID_EDIT_UNDO");
const StaticDictInd CTW_TBL_ID_EDIT_REDO(L"CTW_TBL_ID_EDIT_REDO");
const StaticDictInd CTW_TBL_ID_VIEW_TOOLBAR(L"CTW_TBL_ID_VIEW_TOOLBAR");
const StaticDictInd CTW_TBL_ID_VIEW_STATUS_BAR(L"CTW_TBL_ID_VIEW_STATUS_BAR");
// CTW_TBL_AFX_IDS_ texts are looked up like any other text; their prefix has no meaning to the
// registry or the dictionary.
const StaticDictInd CTW_TBL_AFX_IDS_SCSIZE(L"CTW_TBL_AFX_IDS_SCSIZE");
const StaticDictInd CTW_TBL_AFX_IDS_SCMOVE(L"CTW_TBL_AFX_IDS_SCMOVE");
const StaticDictInd CTW_TBL_AFX_IDS_SCMINIMIZE(L"CTW_TBL_AFX_IDS_SCMINIMIZE");
const StaticDictInd CTW_TBL_AFX_IDS_SCMAXIMIZE(L"CTW_TBL_AFX_IDS_SCMAXIMIZE");
const StaticDictInd CTW_TBL_AFX_IDS_SCNEXTWINDOW(L"CTW_TBL_AFX_IDS_SCNEXTWINDOW");
const StaticDictInd CTW_TBL_AFX_IDS_SCPREVWINDOW(L"CTW_TBL_AFX_IDS_SCPREVWINDOW");
const StaticDictInd CTW_TBL_AFX_IDS_SCCLOSE(L"CTW_TBL_AFX_IDS_SCCLOSE");
const StaticDictInd CTW_TBL_AFX_IDS_SCRESTORE(L"CTW_TBL_AFX_IDS_SCRESTORE");
const StaticDictInd CTW_TBL_AFX_IDS_SCTASKLIST(L"CTW_TBL_AFX_IDS_SCTASKLIST");
const StaticDictInd CTW_TBL_AFX_IDS_MDICHILD(L"CTW_TBL_AFX_IDS_MDICHILD");
const StaticDictInd CTW_TBL_AFX_IDS_PREVIEW_CLOSE(L"CTW_TBL_AFX_IDS_PREVIEW_CLOSE");
// The CTW_TBL_ group ends with these texts, after which the list goes on with mixed-case names.
const StaticDictInd CTW_TBL_ID_EDIT_EDIT(L"CTW_TBL_ID_EDIT_EDIT");
const StaticDictInd CTW_TBL_ID_EDIT_ADD(L"CTW_TBL_ID_EDIT_ADD");
const StaticDictInd CTW_TBL_ID_EDIT_REMOVE(L"CTW_TBL_ID_EDIT_REMOVE");
const StaticDictInd CTW_TBL_ID_EDIT_RX(L"CTW_TBL_ID_EDIT_RX");
const StaticDictInd CTW_TBL_ID_EDIT_TROUBLESHOOT_S_COMM(L"CTW_TBL_ID_EDIT_TROUBLESHOOT_S_COMM");
const StaticDictInd CTW_TBL_ID_EDIT_LOGIN(L"CTW_TBL_ID_EDIT_LOGIN");
const StaticDictInd CTW_TBL_ID_EDIT_LANGUAGE(L"CTW_TBL_ID_EDIT_LANGUAGE");
// Mixed-case texts from here on must match their catalogue records exactly, capitals included.
const StaticDictInd CTW_Application_Name(L"CTW_Application_Name");
// The definition is split over two lines, but the string still matches the variable name in full.
const StaticDictInd CTW_Impossible_to_receive_in_background(
    L"CTW_Impossible_to_receive_in_background");
const StaticDictInd CTW_Impossible_to_redraw_in_background(
    L"CTW_Impossible_to_redraw_in_background");
// These short texts are registered like all the others; their length makes no difference to the
// lookup.
const StaticDictInd CTW_OK(L"CTW_OK");
const StaticDictInd CTW_Cancel(L"CTW_Cancel");
const StaticDictInd CTW_Default(L"CTW_Default");
const StaticDictInd CTW_Refresh(L"CTW_Refresh");
const StaticDictInd CTW_MoreInOpt(L"CTW_MoreInOpt");
const StaticDictInd CTW_Status_W(L"CTW_Status_W");
const StaticDictInd CTW_Graphic_W(L"CTW_Graphic_W");
const StaticDictInd CTW_Form_W(L"CTW_Form_W");
const StaticDictInd CTW_Option(L"CTW_Option");
const StaticDictInd CTW_Pass_free(L"CTW_Pass_free");
// The CTW_Edit_ texts are only strings to this code; nothing here gives them any meaning.
const StaticDictInd CTW_Edit_Interval_Zero(L"CTW_Edit_Interval_Zero");
const StaticDictInd CTW_Edit_Not_Seconds(L"CTW_Edit_Not_Seconds");
const StaticDictInd CTW_Edit_Not_Dhms(L"CTW_Edit_Not_Dhms");
const StaticDictInd CTW_Edit_Not_Days(L"CTW_Edit_Not_Days");
const StaticDictInd CTW_Edit_Outside_Range(L"CTW_Edit_Outside_Range");
const StaticDictInd CTW_Edit_Time_Outside(L"CTW_Edit_Time_Outside");
// CTW_Status_Title and CTW_Status_W above are different texts, so each has its own entry.
const StaticDictInd CTW_Status_Title(L"CTW_Status_Title");
const StaticDictInd CTW_Add(L"CTW_Add");
const StaticDictInd CTW_Type(L"CTW_Type");
const StaticDictInd CTW_Name(L"CTW_Name");
const StaticDictInd CTW_Link(L"CTW_Link");
const StaticDictInd CTW_Alarm(L"CTW_Alarm");
const StaticDictInd CTW_Status(L"CTW_Status");
const StaticDictInd CTW_Active(L"CTW_Active");
// CTW_on and CTW_off are lower case after the prefix; a catalogue record written as CTW_On would
// not match.
const StaticDictInd CTW_on(L"CTW_on");
const StaticDictInd CTW_off(L"CTW_off");
const StaticDictInd CTW_Page(L"CTW_Page");
// This text is longer than the others, but the lookup uses the whole string whatever its length.
const StaticDictInd CTW_Serial_Line_Troubleshooting_Title(L"CTW_Serial_Line_Troubleshooting_Title");
const StaticDictInd CTW_Serial_Line_Troubleshooting(L"CTW_Serial_Line_Troubleshooting");
const StaticDictInd CTW_Options_Title(L"CTW_Options_Title");
const StaticDictInd CTW_Options(L"CTW_Options");
const StaticDictInd CTW_Options_new(L"CTW_Options_new");
const StaticDictInd CTW_Options_files(L"CTW_Options_files");
const StaticDictInd CTW_Options_files_old(L"CTW_Options_files_old");
// The periodic texts from here come in groups of an on text, an interval text and a next text,
// each its own token.
const StaticDictInd CTW_Periodic_reading(L"CTW_Periodic_reading");
const StaticDictInd CTW_Reading_interval(L"CTW_Reading_interval");
const StaticDictInd CTW_Next_reading(L"CTW_Next_reading");
const StaticDictInd CTW_At_startup(L"CTW_At_startup");
const StaticDictInd CTW_Periodic_setting(L"CTW_Periodic_setting");
const StaticDictInd CTW_Periodic_registration(L"CTW_Periodic_registration");
const StaticDictInd CTW_Registration_interval(L"CTW_Registration_interval");
const StaticDictInd CTW_Next_registration(L"CTW_Next_registration");
const StaticDictInd CTW_Periodic_plot(L"CTW_Periodic_plot");
const StaticDictInd CTW_Plot_interval(L"CTW_Plot_interval");
const StaticDictInd CTW_Next_plot(L"CTW_Next_plot");
const StaticDictInd CTW_Periodic_print(L"CTW_Periodic_print");
const StaticDictInd CTW_Print_interval(L"CTW_Print_interval");
const StaticDictInd CTW_Next_print(L"CTW_Next_print");
// Every text here counts once in order_, so the length of order_ equals the number of distinct
// texts defined across all translation units.
const StaticDictInd CTW_Link_timeout(L"CTW_Link_timeout");
const StaticDictInd CTW_Lost_Link_Alarm(L"CTW_Lost_Link_Alarm");
const StaticDictInd CTW_Edit_instrument_nr(L"CTW_Edit_instrument_nr");
const StaticDictInd CTW_New_instrument(L"CTW_New_instrument");
// The texts from here to CTW_Load_Set share no common prefix beyond CTW_, and the registry does
// not need one.
const StaticDictInd CTW_Program_Title(L"CTW_Program_Title");
const StaticDictInd CTW_Receive_Status(L"CTW_Receive_Status");
const StaticDictInd CTW_Receive_Set(L"CTW_Receive_Set");
const StaticDictInd CTW_Send_Set(L"CTW_Send_Set");
const StaticDictInd CTW_Save_Set(L"CTW_Save_Set");
const StaticDictInd CTW_Load_Set(L"CTW_Load_Set");
// CTW_Gr_ texts are separate from CTW_Graphic_Title and CTW_Graphic_W, even though they begin
// alike.
const StaticDictInd CTW_Graphic_Title(L"CTW_Graphic_Title");
const StaticDictInd CTW_Gr_Room_temperature_history(L"CTW_Gr_Room_temperature_history");
const StaticDictInd CTW_Gr_Temperature(L"CTW_Gr_Temperature");
const StaticDictInd CTW_Gr_Humidity(L"CTW_Gr_Humidity");
const StaticDictInd CTW_Gr_Time(L"CTW_Gr_Time");
const StaticDictInd CTW_Gr_NoData(L"CTW_Gr_NoData");
const StaticDictInd CTW_Gr_from(L"CTW_Gr_from");
const StaticDictInd CTW_Gr_to(L"CTW_Gr_to");
const StaticDictInd CTW_Gr_Line_Thickness(L"CTW_Gr_Line_Thickness");
const StaticDictInd CTW_Gr_Date_Angle(L"CTW_Gr_Date_Angle");
const StaticDictInd CTW_Date_Format(L"CTW_Date_Format");
const StaticDictInd CTW_Gph_Nr_Fmt(L"CTW_Gph_Nr_Fmt");
// These six CTW_LS_ texts each stand for a separate entry; they share a prefix and nothing else.
const StaticDictInd CTW_LS_to_check(L"CTW_LS_to_check");
const StaticDictInd CTW_LS_not_yet(L"CTW_LS_not_yet");
const StaticDictInd CTW_LS_no_link(L"CTW_LS_no_link");
const StaticDictInd CTW_LS_yes_link(L"CTW_LS_yes_link");
const StaticDictInd CTW_LS_int_link(L"CTW_LS_int_link");
const StaticDictInd CTW_LS_lost_link(L"CTW_LS_lost_link");
// CTW_Decoded_Trace is separate from the CTW_Trace_ texts that follow.
const StaticDictInd CTW_Decoded_Trace(L"CTW_Decoded_Trace");
const StaticDictInd CTW_Serial_Clear(L"CTW_Serial_Clear");
const StaticDictInd CTW_Serial_Save(L"CTW_Serial_Save");
const StaticDictInd CTW_Text_Files(L"CTW_Text_Files");
const StaticDictInd CTW_Serial_Save_Failed(L"CTW_Serial_Save_Failed");
const StaticDictInd CTW_Last_24_Hours(L"CTW_Last_24_Hours");
const StaticDictInd CTW_Last_7_Days(L"CTW_Last_7_Days");
// These texts end in read, write, end and other words, but each is still just one more entry in
// order_.
const StaticDictInd CTW_Trace_Read(L"CTW_Trace_Read");
const StaticDictInd CTW_Trace_Write(L"CTW_Trace_Write");
const StaticDictInd CTW_Trace_End(L"CTW_Trace_End");
const StaticDictInd CTW_Trace_Broadcast(L"CTW_Trace_Broadcast");
const StaticDictInd CTW_Trace_Other(L"CTW_Trace_Other");
const StaticDictInd CTW_Trace_Sum_Ok(L"CTW_Trace_Sum_Ok");
const StaticDictInd CTW_Trace_Sum_Bad(L"CTW_Trace_Sum_Bad");
const StaticDictInd CTW_Trace_Malformed(L"CTW_Trace_Malformed");
// The CTW_Entry_ pair is two tokens, each needing its own trTok record in every language file.
const StaticDictInd CTW_Entry_Unreadable(L"CTW_Entry_Unreadable");
const StaticDictInd CTW_Entry_Out_Of_Range(L"CTW_Entry_Out_Of_Range");
// CTW_Mix_ texts follow with the same rules as every other text: unique strings, exact case, one
// record per language.
const StaticDictInd CTW_Load_Other_Model(L"CTW_Load_Other_Model");
const StaticDictInd CTW_Mix_Refused(L"CTW_Mix_Refused");
const StaticDictInd CTW_Mix_No_Settings(L"CTW_Mix_No_Settings");
const StaticDictInd CTW_Mix_No_Supervisor(L"CTW_Mix_No_Supervisor");
const StaticDictInd CTW_Mix_Not_Free(L"CTW_Mix_Not_Free");
// CTW_Settings_Files and the two texts after it close the list.
const StaticDictInd CTW_Settings_Files(L"CTW_Settings_Files");
const StaticDictInd CTW_Settings_File_Failed(L"CTW_Settings_File_Failed");
// Last object in the file. A text appended after it goes to the end of order_ and still needs its
// catalogue records, or DictionaryIsComplete returns false.
const StaticDictInd CTW_Settings_Differ(L"CTW_Settings_Differ");

}  // namespace Velmara
