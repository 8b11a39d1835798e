/*
 * Holds the program's compiled-in string table and maps status-bar prompt text to the position of
 * the dictionary token that translates it. kPromptTokens pairs each token with a string-table
 * number, and constexpr checks stop the build when a pair's number has no text. PromptTranslation
 * builds the text-to-position map lazily under promptMutex on its first call and keeps it until
 * ClearPromptTable drops it. The next call then rebuilds it through TokenPosition and
 * StringTablePrompt. A prompt is the string-table text before its first line break.
 */
#include "catalogue/PromptTable.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "catalogue/Dictionary.hpp"

namespace Velmara {
namespace {

// One string-table row: a command or string number and its text, which is a prompt optionally
// followed by a line break and a short label.
struct NumberedText {
  int number_;
  const wchar_t* text_;
};

// The program's string table: the framework's standard prompts, in English, for its own
// numbers, and the program's own prompts. The recent-file entries share one text, and so do
// the two tiling commands.
constexpr std::array kStringTable{
    NumberedText{32771, L"Edit a single instrument\nEdit"},
    NumberedText{32772, L"Add an instrument to the list\nAdd"},
    NumberedText{32773, L"Remove an instrument from the list\nRemove"},
    NumberedText{32775, L"Enable | Disable the status reception\nEnable periodic reception"},
    NumberedText{
        32776, L"Enable | Disable serial line troubleshooting\nEnable serial line troubleshooting"},
    NumberedText{32808, L"Login / logout"},
    NumberedText{32821, L"Select the language"},
    NumberedText{57600, L"Create a new document\nNew"},
    NumberedText{57601, L"Open an existing document\nOpen"},
    NumberedText{57602, L"Close the active document\nClose"},
    NumberedText{57603, L"Save the active document\nSave"},
    NumberedText{57604, L"Save the active document with a new name\nSave As"},
    NumberedText{57605, L"Change the printing options\nPage Setup"},
    NumberedText{57606, L"Change the printer and printing options\nPrint Setup"},
    NumberedText{57607, L"Print the active document\nPrint"},
    NumberedText{57609, L"Display full pages\nPrint Preview"},
    NumberedText{57616, L"Open this document"},
    NumberedText{57617, L"Open this document"},
    NumberedText{57618, L"Open this document"},
    NumberedText{57619, L"Open this document"},
    NumberedText{57620, L"Open this document"},
    NumberedText{57621, L"Open this document"},
    NumberedText{57622, L"Open this document"},
    NumberedText{57623, L"Open this document"},
    NumberedText{57624, L"Open this document"},
    NumberedText{57625, L"Open this document"},
    NumberedText{57626, L"Open this document"},
    NumberedText{57627, L"Open this document"},
    NumberedText{57628, L"Open this document"},
    NumberedText{57629, L"Open this document"},
    NumberedText{57630, L"Open this document"},
    NumberedText{57631, L"Open this document"},
    NumberedText{57632, L"Erase the selection\nErase"},
    NumberedText{57633, L"Erase everything\nErase All"},
    NumberedText{57634, L"Copy the selection and put it on the Clipboard\nCopy"},
    NumberedText{57635, L"Cut the selection and put it on the Clipboard\nCut"},
    NumberedText{57636, L"Find the specified text\nFind"},
    NumberedText{57637, L"Insert Clipboard contents\nPaste"},
    NumberedText{57640, L"Repeat the last action\nRepeat"},
    NumberedText{57641, L"Replace specific text with different text\nReplace"},
    NumberedText{57642, L"Select the entire document\nSelect All"},
    NumberedText{57643, L"Undo the last action\nUndo"},
    NumberedText{57644, L"Redo the previously undone action\nRedo"},
    NumberedText{57648, L"Open another window for the active document\nNew Window"},
    NumberedText{57649, L"Arrange icons at the bottom of the window\nArrange Icons"},
    NumberedText{57650, L"Arrange windows so they overlap\nCascade Windows"},
    NumberedText{57651, L"Arrange windows as non-overlapping tiles\nTile Windows"},
    NumberedText{57652, L"Arrange windows as non-overlapping tiles\nTile Windows"},
    NumberedText{57653, L"Split the active window into panes\nSplit"},
    NumberedText{57664, L"Display program information, version number and copyright\nAbout"},
    NumberedText{57665, L"Quit the application; prompts to save documents\nExit"},
    NumberedText{57680, L"Switch to the next window pane\nNext Pane"},
    NumberedText{57681, L"Switch back to the previous window pane\nPrevious Pane"},
    NumberedText{59392, L"Show or hide the toolbar\nToggle ToolBar"},
    NumberedText{59393, L"Show or hide the status bar\nToggle StatusBar"},
    NumberedText{61184, L"Change the window size"},
    NumberedText{61185, L"Change the window position"},
    NumberedText{61186, L"Reduce the window to an icon"},
    NumberedText{61187, L"Enlarge the window to full size"},
    NumberedText{61188, L"Switch to the next document window"},
    NumberedText{61189, L"Switch to the previous document window"},
    NumberedText{61190, L"Close the active window and prompts to save the documents"},
    NumberedText{61202, L"Restore the window to normal size"},
    NumberedText{61203, L"Activate Task List"},
    NumberedText{61215, L"Activate this window"},
    NumberedText{61445, L"Close print preview mode\nCancel Preview"},
};

// Pairs a dictionary token name with the string-table number whose prompt it translates;
// EveryPromptHasText requires that number to have a row in kStringTable.
struct PromptToken {
  const wchar_t* token_;
  int number_;
};

constexpr std::array kPromptTokens{
    PromptToken{L"CTW_TBL_ID_FILE_NEW", 57600},
    PromptToken{L"CTW_TBL_ID_FILE_OPEN", 57601},
    PromptToken{L"CTW_TBL_ID_FILE_CLOSE", 57602},
    PromptToken{L"CTW_TBL_ID_FILE_SAVE", 57603},
    PromptToken{L"CTW_TBL_ID_FILE_SAVE_AS", 57604},
    PromptToken{L"CTW_TBL_ID_FILE_PAGE_SETUP", 57605},
    PromptToken{L"CTW_TBL_ID_FILE_PRINT_SETUP", 57606},
    PromptToken{L"CTW_TBL_ID_FILE_PRINT", 57607},
    PromptToken{L"CTW_TBL_ID_FILE_PRINT_PREVIEW", 57609},
    PromptToken{L"CTW_TBL_ID_APP_ABOUT", 57664},
    PromptToken{L"CTW_TBL_ID_APP_EXIT", 57665},
    PromptToken{L"CTW_TBL_ID_FILE_MRU_FILE1", 57616},
    PromptToken{L"CTW_TBL_ID_FILE_MRU_FILE2", 57617},
    PromptToken{L"CTW_TBL_ID_FILE_MRU_FILE3", 57618},
    PromptToken{L"CTW_TBL_ID_FILE_MRU_FILE4", 57619},
    PromptToken{L"CTW_TBL_ID_FILE_MRU_FILE5", 57620},
    PromptToken{L"CTW_TBL_ID_FILE_MRU_FILE6", 57621},
    PromptToken{L"CTW_TBL_ID_FILE_MRU_FILE7", 57622},
    PromptToken{L"CTW_TBL_ID_FILE_MRU_FILE8", 57623},
    PromptToken{L"CTW_TBL_ID_FILE_MRU_FILE9", 57624},
    PromptToken{L"CTW_TBL_ID_FILE_MRU_FILE10", 57625},
    PromptToken{L"CTW_TBL_ID_FILE_MRU_FILE11", 57626},
    PromptToken{L"CTW_TBL_ID_FILE_MRU_FILE12", 57627},
    PromptToken{L"CTW_TBL_ID_FILE_MRU_FILE13", 57628},
    PromptToken{L"CTW_TBL_ID_FILE_MRU_FILE14", 57629},
    PromptToken{L"CTW_TBL_ID_FILE_MRU_FILE15", 57630},
    PromptToken{L"CTW_TBL_ID_FILE_MRU_FILE16", 57631},
    PromptToken{L"CTW_TBL_ID_NEXT_PANE", 57680},
    PromptToken{L"CTW_TBL_ID_PREV_PANE", 57681},
    PromptToken{L"CTW_TBL_ID_WINDOW_NEW", 57648},
    PromptToken{L"CTW_TBL_ID_WINDOW_ARRANGE", 57649},
    PromptToken{L"CTW_TBL_ID_WINDOW_CASCADE", 57650},
    PromptToken{L"CTW_TBL_ID_WINDOW_TILE_HORZ", 57651},
    PromptToken{L"CTW_TBL_ID_WINDOW_TILE_VERT", 57652},
    PromptToken{L"CTW_TBL_ID_WINDOW_SPLIT", 57653},
    PromptToken{L"CTW_TBL_ID_EDIT_CLEAR", 57632},
    PromptToken{L"CTW_TBL_ID_EDIT_CLEAR_ALL", 57633},
    PromptToken{L"CTW_TBL_ID_EDIT_COPY", 57634},
    PromptToken{L"CTW_TBL_ID_EDIT_CUT", 57635},
    PromptToken{L"CTW_TBL_ID_EDIT_FIND", 57636},
    PromptToken{L"CTW_TBL_ID_EDIT_PASTE", 57637},
    PromptToken{L"CTW_TBL_ID_EDIT_REPEAT", 57640},
    PromptToken{L"CTW_TBL_ID_EDIT_REPLACE", 57641},
    PromptToken{L"CTW_TBL_ID_EDIT_SELECT_ALL", 57642},
    PromptToken{L"CTW_TBL_ID_EDIT_UNDO", 57643},
    PromptToken{L"CTW_TBL_ID_EDIT_REDO", 57644},
    PromptToken{L"CTW_TBL_ID_VIEW_TOOLBAR", 59392},
    PromptToken{L"CTW_TBL_ID_VIEW_STATUS_BAR", 59393},
    PromptToken{L"CTW_TBL_AFX_IDS_SCSIZE", 61184},
    PromptToken{L"CTW_TBL_AFX_IDS_SCMOVE", 61185},
    PromptToken{L"CTW_TBL_AFX_IDS_SCMINIMIZE", 61186},
    PromptToken{L"CTW_TBL_AFX_IDS_SCMAXIMIZE", 61187},
    PromptToken{L"CTW_TBL_AFX_IDS_SCNEXTWINDOW", 61188},
    PromptToken{L"CTW_TBL_AFX_IDS_SCPREVWINDOW", 61189},
    PromptToken{L"CTW_TBL_AFX_IDS_SCCLOSE", 61190},
    PromptToken{L"CTW_TBL_AFX_IDS_SCRESTORE", 61202},
    PromptToken{L"CTW_TBL_AFX_IDS_SCTASKLIST", 61203},
    PromptToken{L"CTW_TBL_AFX_IDS_MDICHILD", 61215},
    PromptToken{L"CTW_TBL_AFX_IDS_PREVIEW_CLOSE", 61445},
    PromptToken{L"CTW_TBL_ID_EDIT_EDIT", 32771},
    PromptToken{L"CTW_TBL_ID_EDIT_ADD", 32772},
    PromptToken{L"CTW_TBL_ID_EDIT_REMOVE", 32773},
    PromptToken{L"CTW_TBL_ID_EDIT_RX", 32775},
    PromptToken{L"CTW_TBL_ID_EDIT_TROUBLESHOOT_S_COMM", 32776},
    PromptToken{L"CTW_TBL_ID_EDIT_LOGIN", 32808},
    PromptToken{L"CTW_TBL_ID_EDIT_LANGUAGE", 32821},
};
// Fixes the token count at compile time, so adding or removing a pair also means changing this
// number.
static_assert(kPromptTokens.size() == 66);

// Linear search of kStringTable in which the first matching row wins, and null when no row has the
// number. It is constexpr so that the static_assert below can run it at compile time.
constexpr const wchar_t* Lookup(int number) {
  for (const auto& entry : kStringTable)
    if (entry.number_ == number) return entry.text_;
  return nullptr;
}

// Every prompt number has its text in the compiled-in table, so a lookup cannot fail at
// run time.
constexpr bool EveryPromptHasText() {
  for (const auto& pair : kPromptTokens)
    if (Lookup(pair.number_) == nullptr) return false;
  return true;
}
static_assert(EveryPromptHasText(), "a prompt number lacks its string-table text");

std::mutex promptMutex;  // guards promptTable
// Empty until the first PromptTranslation, and empty again after ClearPromptTable; it is filled or
// reset only while promptMutex is held.
std::optional<std::unordered_map<std::wstring, std::size_t>> promptTable;

// Runs with promptMutex held, called from PromptTranslation. Each token's position comes from
// TokenPosition, and its key is the prompt part of the matching string-table text.
std::unordered_map<std::wstring, std::size_t> BuildPromptTable() {
  // Keyed by number, so the second loop visits numbers in ascending order, whatever the order of
  // kPromptTokens. A number listed twice would keep the position of its last token.
  std::map<int, std::size_t> positionByNumber;  // ascending number order
  for (const auto& pair : kPromptTokens)
    positionByNumber[pair.number_] = TokenPosition(std::wstring(pair.token_));

  std::unordered_map<std::wstring, std::size_t> table;
  // The sixteen numbers 57616 to 57631 all share the text "Open this document", so that key ends
  // with the position of the token for 57631, the highest of them. Likewise, the tiling prompt
  // ends with the token for 57652 rather than 57651.
  for (const auto& [number, pos] : positionByNumber) {
    table[StringTablePrompt(number)] = pos;  // a later number with the same text replaces the entry
  }
  return table;
}

}  // namespace

// Gives the whole row text, line break and label included, straight from the compiled-in table.
const wchar_t* StringTableText(int number) { return Lookup(number); }

std::wstring StringTablePrompt(int number) {
  const wchar_t* text = Lookup(number);
  if (text == nullptr) return {};
  const std::wstring whole(text);
  // find returns npos when there is no line break, and substr then keeps the whole text. "Login /
  // logout" stays as it is, while "Create a new document\nNew" gives "Create a new document".
  return whole.substr(0, whole.find(L'\n'));
}

std::pair<bool, std::size_t> PromptTranslation(const std::wstring& prompt) {
  // The lock covers both the lazy build and the lookup, so a concurrent ClearPromptTable cannot
  // reset the map between the two.
  std::lock_guard lock(promptMutex);
  // Built from whatever the dictionary gives at this moment; later calls reuse that map until
  // ClearPromptTable drops it.
  if (!promptTable) promptTable = BuildPromptTable();
  const auto it = promptTable->find(prompt);
  // A text that is no prompt in the map, the empty text included, gives (false, 0), and the 0 is
  // then no position.
  if (it == promptTable->end()) return {false, 0};
  return {true, it->second};
}

void ClearPromptTable() {
  std::lock_guard lock(promptMutex);
  // Only drops the map; the next PromptTranslation rebuilds it under the same lock.
  promptTable.reset();
}

}  // namespace Velmara
