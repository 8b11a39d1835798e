/*
 * Serves the doc and settings commands. Each entry point checks its word count, loads the
 * instrument catalogue, then reads or builds a VlxDocF. The document's form, legacy binary or XML
 * archive, is chosen by IsLegacyPath on the path. It is then printed as text, saved in the form
 * the output path names, or built from --instrument and --rx words and saved. Text is built in
 * wide string streams from small formatters (Quoted, Hex, Float, FontText, Task) and sent to
 * standard output as UTF-8; failures go to standard error with exit code 1 for file trouble or 2
 * for usage.
 */
#include "DocCommands.hpp"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ToolCommon.hpp"
#include "ToolOptions.hpp"
#include "base/Utf8.hpp"
#include "catalogue/CatalogueErrors.hpp"
#include "catalogue/Dictionary.hpp"
#include "catalogue/InstrTables.hpp"
#include "catalogue/ParamLists.hpp"
#include "document/LegacyDocument.hpp"
#include "document/PortableSerialize.hpp"
#include "document/SafeSettings.hpp"
#include "document/XmlEnvelope.hpp"
#include "values/ValueText.hpp"

namespace Velmara::Tool {

namespace {

// Legacy-reader messages go to standard error as notes.
class NoteNotifier : public LegacyNotifier {
 public:
  // Each notice from the legacy reader becomes its own line on standard error prefixed with "note:
  // ", so it never mixes into the document text printed on standard output.
  void Message(const std::wstring& text) override { PrintError(L"note: " + text + L"\n"); }
};

// Command-line words arrive as UTF-8 bytes; W widens them for paths and messages.
std::wstring W(const char* text) { return FromUtf8(text); }
std::wstring YesNo(bool b) { return b ? L"yes" : L"no"; }
std::wstring OnOff(bool b) { return b ? L"on" : L"off"; }

// Pads to at least six upper-case hex digits, so a colour of 255 prints as 0x0000FF.
std::wstring Hex(unsigned long colour) {
  wchar_t buf[16];
  std::swprintf(buf, 16, L"0x%06lX", colour);
  return buf;
}

// Uses the stream's default formatting of six significant digits, so 0.1f prints as 0.1 rather
// than its full binary value.
std::wstring Float(float v) {
  std::wostringstream os;
  os << v;
  return os.str();
}

// The whole text between quotes, one line whatever it holds: quotes and backslashes are
// escaped, and so are control characters (a NUL would end the printed text).
std::wstring Quoted(const std::wstring& text) {
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    switch (c) {
      case L'"': out += L"\\\""; break;
      case L'\\': out += L"\\\\"; break;
      case L'\n': out += L"\\n"; break;
      case L'\r': out += L"\\r"; break;
      case L'\t': out += L"\\t"; break;
      default:
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
          wchar_t buf[16];
          std::swprintf(buf, 16, L"\\u%04X", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + L"\"";
}

// Lists every LOGFONTW field in a fixed order; the byte-sized fields are cast to int so the stream
// prints their numbers rather than characters.
std::wstring FontText(const LOGFONTW& f) {
  std::wostringstream os;
  os << Quoted(f.FaceName()) << L", height " << f.lfHeight << L", width " << f.lfWidth
     << L", weight " << f.lfWeight << L", italic " << int(f.lfItalic) << L", underline "
     << int(f.lfUnderline) << L", strike-out " << int(f.lfStrikeOut) << L", escapement "
     << f.lfEscapement << L", orientation " << f.lfOrientation << L", charset "
     << int(f.lfCharSet) << L", precision " << int(f.lfOutPrecision) << L"/"
     << int(f.lfClipPrecision) << L", quality " << int(f.lfQuality) << L", pitch and family "
     << int(f.lfPitchAndFamily);
  return os.str();
}

// PortableSerialize's third argument picks the direction: false reads the archive into doc, true
// (in SaveDocument) writes it. On failure the reader's reason is printed with the path and false
// is returned, and no caller uses doc afterwards.
bool LoadDocument(const std::wstring& path, VlxDocF& doc) {
  std::string why;
  NoteNotifier notes;
  const bool ok = IsLegacyPath(path) ? LoadLegacyDocument(doc, path, notes, &why)
                                     : PortableSerialize(doc, path, false, &why);
  if (!ok) PrintError(L"norvane-tool: cannot read " + path + L": " + FromUtf8(why) + L"\n");
  return ok;
}

// The output form follows the output path alone, so convert IN OUT turns a legacy file into an XML
// archive when OUT is not a legacy path, and the other way round.
bool SaveDocument(const std::wstring& path, VlxDocF& doc) {
  std::string why;
  const bool ok = IsLegacyPath(path) ? SaveLegacyDocument(doc, path, &why)
                                     : PortableSerialize(doc, path, true, &why);
  if (!ok) PrintError(L"norvane-tool: cannot write " + path + L": " + FromUtf8(why) + L"\n");
  return ok;
}

// Writes one indented task line. atStart is null for the two plot tasks, which have no start-up
// flag, and then that clause is left out.
void Task(std::wostringstream& os, const wchar_t* name, bool on, long interval, const bool* atStart,
          long next) {
  os << L"    " << name << L": " << OnOff(on) << L", every " << interval << L" s";
  if (atStart != nullptr) os << L", at start-up " << YesNo(*atStart);
  os << L", next " << next << L"\n";
}

// Prints one instrument: its header, general options and six timed tasks, then one line per
// parameter joining its status, plot and form options, then the form sub groups and groups.
std::wstring NodeText(int address, const Node& n) {
  const NodeOpt& o = n.Opt();
  const NodeSt& s = n.St();
  std::wostringstream os;
  os << L"  instrument " << address << L": model " << n.Code() << L", name " << Quoted(o.nm_)
     << L"\n";
  os << L"    active " << YesNo(o.act_) << L", copies options from " << o.cpyAdvFrm_
     << L", lost link after " << o.lostLinkDelay_ << L" s, link alarm " << OnOff(o.actOnLinkAlarm_)
     << L"\n";
  // The next times come from the node's state and are read through load(), while the switches,
  // intervals and start-up flags come from its options.
  Task(os, L"receive readings", o.xr_, o.xs_, &o.xt_, s.xn_.load());
  Task(os, L"receive settings", o.yr_, o.ys_, &o.yt_, s.yn_.load());
  Task(os, L"register readings", o.gr_, o.gs_, &o.gt_, s.gn_.load());
  Task(os, L"register settings", o.hr_, o.hs_, &o.ht_, s.hn_.load());
  Task(os, L"plot print", o.pr_, o.ps_, nullptr, s.pn_.load());
  Task(os, L"plot update", o.vr_, o.vs_, nullptr, s.vn_.load());
  const ParList& pars = n.Params();
  os << L"    parameters (status label [shown] | plot label [plotted] | form label [shown, "
        L"free, new column]):\n";
  // VIPOSt, VIPOPlt and VIPOFrm are indexed by the parameter's position, so each must hold at
  // least pars.size() entries for this loop.
  for (std::size_t i = 0; i < pars.size(); ++i) {
    const auto& st = n.VIPOSt()[i];
    const auto& pl = n.VIPOPlt()[i];
    const auto& fr = n.VIPOFrm()[i];
    os << L"      " << pars[i]->ParID() << L": " << Quoted(st.stTextOpt_) << L" ["
       << YesNo(st.stDefOpt_) << L"] | " << Quoted(pl.pltTextOpt_) << L" [" << YesNo(pl.pltDefOpt_)
       << L"] | " << Quoted(fr.frmTextOpt_) << L" [" << YesNo(fr.frmDefOpt_) << L", "
       << YesNo(fr.frmFreeOpt_) << L", " << YesNo(fr.frmNewCol_) << L"]\n";
  }
  os << L"    form sub groups (title [shown, new column]):\n";
  for (const auto& sub : n.VIPOFrmSub())
    os << L"      " << Quoted(sub.frmTextOptSub_) << L" [" << YesNo(sub.frmDefOptSub_) << L", "
       << YesNo(sub.frmSubNewCol_) << L"]\n";
  os << L"    form groups (title [shown, new column]):\n";
  for (const auto& grp : n.VIPOFrmGrp())
    os << L"      " << Quoted(grp.frmTextOptGrp_) << L" [" << YesNo(grp.frmDefOptGrp_) << L", "
       << YesNo(grp.frmGrpNewCol_) << L"]\n";
  return os.str();
}

// Reads the document's three parts through pIStd_, pIMFC_ and pIGph_, which must all be set. The
// network options are copied once into o.
std::wstring DocumentText(const std::wstring& path, const VlxDocF& doc) {
  const VlxDocIStd& s = *doc.pIStd_;
  const VlxDocIMFC& m = *doc.pIMFC_;
  const GraphOptions& g = doc.pIGph_->gO_;
  const NetOptions o = s.net_.Options();
  std::wostringstream os;
  os << L"document " << path << L" ("
     << (IsLegacyPath(path) ? L"legacy binary form" : L"XML archive") << L")\n";
  // Passwords are never shown.
  os << L"user password: " << (s.pass_.empty() ? L"(empty)" : L"(set)") << L"\n";
  os << L"supervisor password: " << (s.passSup_.empty() ? L"(empty)" : L"(set)") << L"\n";
  os << L"language: " << s.lng_;
  // A language index outside the loaded list prints as the bare number; for example, index 5 with
  // two languages loaded prints "language: 5" with no name.
  if (s.lng_ < Languages().size()) os << L" (" << Languages()[s.lng_].first << L")";
  os << L"\n";
  os << L"program view rows per column: " << s.prgRows_.v_ << L"\n";
  os << L"intervals as d hh:mm:ss: " << YesNo(s.tm_dhms_.v_) << L"\n";
  os << L"options view: colour " << Hex(m.oRGB_.v_) << L", font " << FontText(m.oLF_.v_) << L"\n";
  os << L"status view: colour " << Hex(m.sRGB_.v_) << L", font " << FontText(m.sLF_.v_) << L"\n";
  os << L"program view: colour " << Hex(m.pRGB_.v_) << L", font " << FontText(m.pLF_.v_) << L"\n";
  os << L"graph: colour " << Hex(g.gRGB_.v_) << L", font " << FontText(g.gLF_.v_) << L"\n";
  os << L"graph: line width " << Float(g.gphLTh_.v_) << L", date angle " << Float(g.gphDAg_.v_)
     << L", dates right-aligned " << YesNo(g.gphDRA_.v_) << L", regular spacing "
     << YesNo(g.gphRSp_.v_) << L", flag " << YesNo(g.gphIsP_.v_) << L", date format "
     << Quoted(g.dteFmt_.v_.s_) << L", number format " << Quoted(g.gphNFm_.v_) << L"\n";
  os << L"periodic reception: " << OnOff(o.rxEn_) << L"\n";
  // The network options are read as three broadcast slots, numbered 1 to 3 in the output.
  for (std::size_t i = 0; i < 3; ++i)
    os << L"pressure broadcast " << i + 1 << L": " << OnOff(o.periodicBroadcastEn_[i])
       << L", every " << o.periodicBroadcastInt_[i] << L" s, from address "
       << o.periodicBroadcastAddr_[i] << L"\n";
  os << L"network alarm: " << OnOff(o.onNetAlarm_) << L", after " << o.intNetAlarm_ << L" s\n";
  os << L"instruments: " << s.net_.Map().Size() << L"\n";
  // Instruments print in the map's iteration order, each under its address.
  for (const auto& [address, node] : s.net_.Map()) os << NodeText(address, node);
  return os.str();
}

int DocShow(const std::wstring& path) {
  VlxDocF doc;
  if (!LoadDocument(path, doc)) return 1;
  Print(DocumentText(path, doc));
  return 0;
}

// Nothing is written when the input cannot be read.
int DocConvert(const std::wstring& in, const std::wstring& out) {
  VlxDocF doc;
  if (!LoadDocument(in, doc)) return 1;
  return SaveDocument(out, doc) ? 0 : 1;
}

// "ADDR:MODEL[:NAME]"
bool ParseInstrument(const std::string& text, MAP& map) {
  // Examples: "12:ABC" gives address 12, model ABC and no name. "12:ABC:Hall 2" also sets the name
  // "Hall 2", and any later colons stay part of the name.
  const std::size_t first = text.find(':');
  const std::string address = text.substr(0, first);
  // The address must be one to six decimal digits, which keeps std::stoi in range; "", "0x1" or
  // "1234567" are refused here, and DocNew then returns 2.
  if (first == std::string::npos || address.empty() || address.size() > 6 ||
      address.find_first_not_of("0123456789") != std::string::npos) {
    PrintError(L"norvane-tool: bad instrument '" + FromUtf8(text) + L"' (ADDR:MODEL[:NAME])\n");
    return false;
  }
  const std::size_t second = text.find(':', first + 1);
  // With no second colon, second is npos and the count wraps to a huge value, which substr clamps
  // to the rest of the text.
  const std::wstring model = FromUtf8(text.substr(first + 1, second - first - 1));
  try {
    // Constructing the Node looks up the model; an unknown model throws InstrBadRef, caught below.
    Node node(model);
    if (second != std::string::npos) {
      // The name is changed on a copy of the options, which SetOpt then stores back on the node.
      NodeOpt opt = node.Opt();
      opt.nm_ = FromUtf8(text.substr(second + 1));
      node.SetOpt(opt);
    }
    map.InsertNew(std::stoi(address), node);
  } catch (const InstrBadRef&) {
    PrintError(L"norvane-tool: unknown instrument model '" + model + L"'\n");
    return false;
  } catch (const std::invalid_argument& e) {
    PrintError(L"norvane-tool: instrument '" + FromUtf8(text) + L"': " + FromUtf8(e.what()) + L"\n");
    return false;
  }
  return true;
}

int DocNew(int argc, char** argv) {
  // argv[0] is the output path; RunDocCommand has already made sure it exists. The remaining words
  // are applied in order to a new, empty document.
  const std::wstring out = W(argv[0]);
  VlxDocF doc;
  MAP& map = doc.pIStd_->net_.Map();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last, with no value after it, falls through to the unexpected-argument
    // error.
    if (arg == "--instrument" && i + 1 < argc) {
      if (!ParseInstrument(argv[++i], map)) return 2;
    } else if (arg == "--rx" && i + 1 < argc && (std::string(argv[i + 1]) == "on" ||
                                                 std::string(argv[i + 1]) == "off")) {
      doc.pIStd_->net_.SetRxEn(std::string(argv[++i]) == "on");
    } else {
      PrintError(L"norvane-tool: unexpected argument '" + FromUtf8(arg) + L"'\n");
      return 2;
    }
  }
  // The document is saved only after every word was accepted, so a bad word leaves no file behind.
  return SaveDocument(out, doc) ? 0 : 1;
}

}  // namespace

// Usage goes to standard error, keeping standard output for command results.
void PrintDocUsage() {
  std::fputs(ToolUsage({"doc", "settings"}).c_str(), stderr);
}

int RunDocCommand(int argc, char** argv) {
  // An empty word list gives an empty subcommand, which matches nothing and prints the usage.
  const std::string sub = argc > 0 ? argv[0] : "";
  // show needs exactly FILE, convert exactly IN and OUT, and new at least OUT; for example, "show
  // a b" is refused with code 2.
  const bool known = (sub == "show" && argc == 2) || (sub == "convert" && argc == 3) ||
                     (sub == "new" && argc >= 2);
  if (!known) {
    PrintDocUsage();
    return 2;
  }
  // Loaded after the word check, so a usage error needs no resource folder, and before any
  // document is read or built.
  if (!LoadCatalogue()) return 1;
  if (sub == "show") return DocShow(W(argv[1]));
  if (sub == "convert") return DocConvert(W(argv[1]), W(argv[2]));
  // DocNew sees only the words after "new", so its argv[0] is OUT.
  return DocNew(argc - 1, argv + 1);
}

int RunSettingsCommand(int argc, char** argv) {
  if (argc != 2 || std::string(argv[0]) != "show") {
    PrintDocUsage();
    return 2;
  }
  if (!LoadCatalogue()) return 1;
  const std::wstring path = W(argv[1]);
  try {
    std::string text;
    if (!ReadArchiveFile(path, text)) {
      PrintError(L"norvane-tool: cannot open " + path + L"\n");
      return 1;
    }
    const SafeSettings s = SettingsFromXml(text);
    // The settings' model code picks the catalogue instrument. SettingParams gives the parameter
    // list that the stored values are paired with by position.
    const ParList pars = SettingParams(InstrByCode(s.code_)->Params());
    std::wostringstream os;
    os << L"settings file " << path << L"\nmodel: " << s.code_ << L"\nvalues: " << s.set_.size()
       << L"\n";
    // Stops at the shorter of the two lists. A file holding more or fewer values than the model
    // has setting parameters prints only the pairs both share, while the count line above shows
    // the number stored.
    for (std::size_t k = 0; k < pars.size() && k < s.set_.size(); ++k)
      os << L"  " << pars[k]->ParID() << L" = " << ValueToText(*pars[k]->Range(), s.set_[k], false)
         << L"  (" << pars[k]->DialogText() << L")\n";
    Print(os.str());
    return 0;
  } catch (const InstrBadRef&) {
    PrintError(L"norvane-tool: cannot read " + path + L": unknown instrument model\n");
  } catch (const std::exception& e) {
    PrintError(L"norvane-tool: cannot read " + path + L": " + FromUtf8(e.what()) + L"\n");
  } catch (...) {
    PrintError(L"norvane-tool: cannot read " + path + L"\n");
  }
  return 1;
}

}  // namespace Velmara::Tool
