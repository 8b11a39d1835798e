/*
 * Turns a document change signal into what the status, options and serial views do about it: the
 * status-line message, whether to retitle or remeasure, and how much to repaint. Window titles,
 * print titles, the print folder and the frame's state panes are derived here too, from the
 * arguments, the document and the current language, with no state of their own. A view calls
 * SignalMessage and ReactionTo for each signal, then RepaintFor with the signal's address.
 */
#include "views/SignalRules.hpp"

#include <filesystem>
#include <system_error>

#include "document/VlxDoc.hpp"

#include "base/Assert.hpp"
#include "catalogue/DictTokens.hpp"
#include "catalogue/Dictionary.hpp"
#include "views/ViewBasics.hpp"

namespace Velmara {

namespace {

using S = DocSignal;

// Texts every view shares: receptions and registrations, then the edit commands.
const StaticDictInd* CommonToken(DocSignal signal) {
  // Each view checks its own signals before falling back here; any signal not listed gets nullptr.
  switch (signal) {
    case S::RxOk: return &CTW_RX_OK;
    case S::RxKo: return &CTW_RX_KO;
    case S::RyOk: return &CTW_RY_OK;
    case S::RyKo: return &CTW_RY_KO;
    case S::RgOk: return &CTW_RG_OK;
    case S::RgKo: return &CTW_RG_KO;
    case S::RhOk: return &CTW_RH_OK;
    case S::RhKo: return &CTW_RH_KO;
    case S::Edited: return &CTW_ID_EDIT_EDIT;
    case S::Language: return &CTW_ID_EDIT_LANGUAGE;
    case S::Added: return &CTW_ID_EDIT_ADD;
    case S::Removed: return &CTW_ID_EDIT_REMOVE;
    case S::RxSwitched: return &CTW_ID_EDIT_RX;
    case S::UserLogin: return &CTW_ID_EDIT_LOGIN;
    case S::SupervisorLogin: return &CTW_ID_EDIT_LOGIN_SUP;
    default: return nullptr;
  }
}

// An inclusive test on the enum's underlying values, so each range below depends on the order
// DocSignal declares its members in.
bool Between(DocSignal s, DocSignal first, DocSignal last) {
  return static_cast<int>(s) >= static_cast<int>(first) && static_cast<int>(s) <= static_cast<int>(last);
}

// Status view: edits, additions, removals, font and language remeasure and repaint everything, and
// language also retitles. Receptions and registrations repaint one row. RxSwitched through
// SupervisorLogin only show a message, and any other signal gives Repaint::None.
ViewReaction StatusReaction(DocSignal s) {
  ViewReaction r;
  if (s == S::Edited || s == S::Added || s == S::Removed || s == S::FontStatus || s == S::Language) {
    r.message_ = true;
    r.retitle_ = s == S::Language;
    r.remeasure_ = true;
    r.repaint_ = Repaint::Whole;
  } else if (Between(s, S::RxOk, S::TyOk) || Between(s, S::RgOk, S::RhKo)) {
    r.message_ = true;
    r.repaint_ = Repaint::Row;
  } else if (Between(s, S::RxSwitched, S::SupervisorLogin)) {
    r.message_ = true;
  }
  return r;
}

// Options view: unlike the status view, receptions here remeasure and repaint the whole view. The
// options font, interval display, language, additions and removals do the same, and only language
// retitles.
ViewReaction OptionsReaction(DocSignal s) {
  ViewReaction r;
  if (Between(s, S::RxOk, S::RyKo) || Between(s, S::RgOk, S::Edited)) {
    r.message_ = true;
    r.remeasure_ = true;  // every drawing of this view measures again
    r.repaint_ = Repaint::Whole;
  } else if (s == S::Language || s == S::Added || s == S::Removed || s == S::FontOptions ||
             s == S::IntervalDisplay) {
    r.message_ = true;
    r.retitle_ = s == S::Language;
    r.remeasure_ = true;
    r.repaint_ = Repaint::Whole;
  } else if (Between(s, S::RxSwitched, S::SupervisorLogin)) {
    r.message_ = true;
  }
  return r;
}

// Serial view: language retitles without repainting, and the status font restarts the text with a
// full repaint. Growth or wrapping repaints only the touched band.
ViewReaction SerialReaction(DocSignal s) {
  ViewReaction r;
  if (s == S::Language) {
    r.message_ = true;
    r.retitle_ = true;
  } else if (Between(s, S::RxOk, S::TyOk) || Between(s, S::RgOk, S::RhKo) ||
             Between(s, S::RxSwitched, S::SupervisorLogin)) {
    r.message_ = true;
  } else if (s == S::FontStatus) {
    r.message_ = true;
    r.remeasure_ = true;
    r.serialRestart_ = true;
    r.repaint_ = Repaint::Whole;
  } else if (s == S::SerialTextGrew || s == S::SerialTextWrapped) {
    r.message_ = true;
    r.serialGrowth_ = true;
    r.repaint_ = Repaint::Band;
  }
  return r;
}

}  // namespace

// Graphic falls out of the switch and gets the bare document title. A program form adds no
// separators here: the result is the document title, then the translated word, then the
// instrument.
std::wstring ViewTitle(ViewKind view, const std::wstring& documentTitle, const std::wstring& instrument) {
  switch (view) {
    case ViewKind::Status: return Translate(CTW_Status_Title) + documentTitle;
    case ViewKind::Options:
    case ViewKind::OldOptions: return Translate(CTW_Options_Title) + documentTitle;
    case ViewKind::Serial: return Translate(CTW_Serial_Line_Troubleshooting_Title) + documentTitle;
    case ViewKind::Program: return documentTitle + Translate(CTW_Program_Title) + instrument;
    case ViewKind::Graphic: break;
  }
  return documentTitle;
}

std::wstring PrintFolderOf(const std::wstring& documentPath) {
  if (documentPath.empty()) return {};
  // On failure absolute() sets the error code and returns an empty path, whose parent is empty
  // too, so a failure gives an empty folder instead of an exception.
  std::error_code ignored;
  const std::filesystem::path whole = std::filesystem::absolute(std::filesystem::path(documentPath), ignored);
  // "." and ".." segments are dropped before the file name is cut off, so "a/b/../log.vlx" ends in
  // the absolute folder of "a".
  return whole.lexically_normal().parent_path().wstring();
}

FramePanes FramePanesOf(bool open, bool rxEnabled, bool userLoggedIn, bool supervisorLoggedIn) {
  if (!open) return {};
  // A supervisor login wins over a user login, so both logged in shows "LOG2".
  return {rxEnabled ? L"RX" : L"", supervisorLoggedIn ? L"LOG2" : userLoggedIn ? L"LOG" : L""};
}

FramePanes FramePanesOf(const VlxDoc* doc) {
  if (doc == nullptr) return {};
  return FramePanesOf(doc->IsOpen(), doc->RxEnabled(), doc->LoggedIn(Role::User), doc->LoggedIn(Role::Supervisor));
}

const StaticDictInd& PrintTitleToken(ViewKind view) {
  switch (view) {
    case ViewKind::Status: return CTW_Status;
    case ViewKind::Options:
    case ViewKind::OldOptions: return CTW_Options;
    // The graphic view and the program form print under their window titles.
    case ViewKind::Serial:
    case ViewKind::Graphic:
    case ViewKind::Program: break;
  }
  return CTW_Serial_Line_Troubleshooting;
}

// Graphic and Program always get nullptr.
const StaticDictInd* SignalToken(ViewKind view, DocSignal signal) {
  switch (view) {
    case ViewKind::Status:
      if (signal == S::TyOk) return &CTW_TY_OK;
      if (signal == S::FontStatus) return &CTW_ID_EDIT_FONTFORSTATUS;
      return CommonToken(signal);
    case ViewKind::Options:
    case ViewKind::OldOptions:
      if (signal == S::PlotPrinted) return &CTW_ID_EDINSTR_PRINT_NEXT;
      if (signal == S::PlotUpdate) return &CTW_ID_EDINSTR_UPD_NEXT;
      if (signal == S::FontOptions) return &CTW_ID_EDIT_FONT_OPTION;
      if (signal == S::IntervalDisplay) return &CTW_ID_EDIT_TIME_INTERVALS_AS_DHMS;
      return CommonToken(signal);
    case ViewKind::Serial:
      if (signal == S::TyOk) return &CTW_TY_OK;
      if (signal == S::FontStatus) return &CTW_ID_EDIT_FONTFORSTATUS;
      if (signal == S::SerialTextGrew || signal == S::SerialTextWrapped) return &CTW_Serial_Line_Troubleshooting;
      return CommonToken(signal);
    case ViewKind::Graphic:
    case ViewKind::Program: break;
  }
  return nullptr;
}

std::wstring SignalMessage(ViewKind view, int address, const std::wstring& name, DocSignal signal) {
  // Address 0 stands for the whole document, not one instrument.
  VL_ASSERT(address >= 0 && address <= 255, "Address out of range");
  std::wstring text;
  if (address != 0) {
    text = std::to_wstring(address);
    // Address 12 named "Pump" gives "12 - Pump: ", but when it is removed it gives only "12: ".
    if (signal != S::Removed) text += L" - " + name;
    text += L": ";
  }
  if (const StaticDictInd* token = SignalToken(view, signal))
    text += PlainMenuText(Translate(*token));
  else if (view == ViewKind::Serial)
    text += L"???";
  return text;
}

ViewReaction ReactionTo(ViewKind view, DocSignal signal) {
  switch (view) {
    case ViewKind::Status: return StatusReaction(signal);
    case ViewKind::Options:
    case ViewKind::OldOptions: return OptionsReaction(signal);
    case ViewKind::Serial: return SerialReaction(signal);
    case ViewKind::Graphic:
    case ViewKind::Program: break;
  }
  return {};
}

Repaint RepaintFor(const ViewReaction& reaction, int address) {
  // Other repaint kinds pass through unchanged, and a row signal for a real address stays a row
  // repaint.
  return reaction.repaint_ == Repaint::Row && address == 0 ? Repaint::Whole : reaction.repaint_;
}

}  // namespace Velmara
