/*
 * Serves the history and export-xls commands. ParseArgs turns the words into HistoryArgs, and
 * Prepare loads the catalogue and the document, sets the current language from the document and
 * checks that the instrument exists. history then streams the master log beside the document
 * through StreamHistory into a CsvSink. The sink writes each line into a BlockOutput, which sends
 * it to standard output about a megabyte at a time. export-xls hands the same period to
 * ExcelExport and reports its counts; usage errors return 2 and read or write failures return 1.
 */
#include "HistoryCommands.hpp"

#include <charconv>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "NumberText.hpp"
#include "ToolCommon.hpp"
#include "ToolOptions.hpp"
#include "base/Utf8.hpp"
#include "catalogue/Dictionary.hpp"
#include "document/LegacyDocument.hpp"
#include "document/PortableSerialize.hpp"
#include "document/VlxDocF.hpp"
#include "export/ExcelExport.hpp"
#include "history/HistoryReader.hpp"
#include "history/HistoryTime.hpp"
#include "history/MasterLog.hpp"
#include "network/MAP.hpp"

namespace Velmara::Tool {

namespace {

namespace fs = std::filesystem;

// from and to hold the times ParseHistoryTime gave, narrowed to long; out is filled only for the
// command that takes an output file.
struct HistoryArgs {
  std::string doc;
  int address = 0;
  long from = 0;
  long to = 0;
  bool all = false;
  std::string out;  // export-xls only
};

// Prints the problem and then the usage of both history commands, returning the usage exit code.
int UsageError(const std::string& text) {
  std::fprintf(stderr, "norvane-tool: %s\n", text.c_str());
  PrintHistoryUsage();
  return 2;
}

// Fills args from the words; the empty text on success, else what is wrong.
std::string ParseArgs(int argc, char** argv, bool wantOut, bool allowAll, HistoryArgs& args) {
  std::vector<std::string> positional;
  std::optional<std::time_t> from;
  std::optional<std::time_t> to;
  // --from and --to may stand anywhere among the positional words; when one is given twice, the
  // later time wins.
  for (int i = 0; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--from" || word == "--to") {
      if (i + 1 == argc) return word + " needs a time";
      const auto t = ParseHistoryTime(argv[++i]);
      if (!t) return "not a time (seconds or YYYY-MM-DD HH:MM[:SS]): " + std::string(argv[i]);
      (word == "--from" ? from : to) = t;
    } else if (word == "--all" && allowAll) {
      args.all = true;
    } else if (word.starts_with("--")) {
      return "unknown option " + word;
    } else {
      positional.push_back(word);
    }
  }
  // history takes DOC and ADDRESS; export-xls also takes OUT.
  if (positional.size() != (wantOut ? 3u : 2u)) return "wrong number of arguments";
  if (!from || !to) return "--from and --to are both needed";
  args.doc = positional[0];
  const std::string& address = positional[1];
  // The whole word must parse as an int of at least 1: "12" passes, while "12a", "0" and "-3" are
  // refused.
  const auto [end, ec] =
      std::from_chars(address.data(), address.data() + address.size(), args.address);
  if (ec != std::errc() || end != address.data() + address.size() || args.address < 1)
    return "not an instrument address: " + address;
  args.from = static_cast<long>(*from);
  args.to = static_cast<long>(*to);
  if (wantOut) args.out = positional[2];
  return {};
}

// Master logs lie beside the document.
fs::path DocumentFolder(const std::string& doc) {
  const fs::path parent = fs::path(doc).parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

class NoteNotifier : public LegacyNotifier {
 public:
  void Message(const std::wstring& text) override { PrintError(L"note: " + text + L"\n"); }
};

// Loads the catalogue and the document and finds the node; prints why not.
bool Prepare(const HistoryArgs& args, VlxDocF& doc) {
  // The catalogue is loaded before the document is read.
  if (!LoadCatalogue()) return false;
  const std::wstring path = FromUtf8(args.doc);
  std::string why;
  NoteNotifier notes;
  const bool ok = IsLegacyPath(path) ? LoadLegacyDocument(doc, path, notes, &why)
                                     : PortableSerialize(doc, path, false, &why);
  if (!ok) {
    PrintError(L"norvane-tool: cannot read " + path + L": " + FromUtf8(why) + L"\n");
    return false;
  }
  // The workbook's and the CSV's own texts follow the document's language, as in the windows.
  SetCurrentLanguage(static_cast<int>(doc.pIStd_->lng_));
  // Callers use GetPresent on this address after a true return and rely on this check.
  if (!doc.pIStd_->net_.Map().IsPresent(args.address)) {
    PrintError(L"norvane-tool: no instrument at address " + std::to_wstring(args.address) +
               L" in " + path + L"\n");
    return false;
  }
  return true;
}

// A CSV field, quoted when it holds a separator, a quote or a line break.
void AppendField(std::string& out, std::string_view text) {
  // Example: the text a"b is written as "a""b", with every quote doubled inside the surrounding
  // quotes, while text needing no quotes is appended untouched.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(text);
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Standard output in blocks of about a megabyte, filled through a pointer: the CSV of a
// long log is millions of short fields.
class BlockOutput {
 public:
  // 2^20 = 1,048,576 bytes.
  static constexpr std::size_t kBlock = std::size_t{1} << 20;
  BlockOutput() : buffer_(kBlock) {}
  // Room for at least n more bytes; the pointer stays valid until the next call.
  char* Reserve(std::size_t n) {
    // A request that does not fit flushes what is held first. A request larger than the whole
    // buffer then grows it, so any n fits.
    if (used_ + n > buffer_.size()) {
      Flush();
      if (n > buffer_.size()) buffer_.resize(n);
    }
    // The returned pointer becomes invalid at the next Reserve, which may flush or reallocate the
    // buffer.
    return buffer_.data() + used_;
  }
  // Commit takes the end of what was written into the reserved room and makes it the new fill
  // level.
  void Commit(char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
  void Append(std::string_view text) {
    char* p = Reserve(text.size());
    std::memcpy(p, text.data(), text.size());
    Commit(p + text.size());
  }
  // Nothing reaches standard output until Flush. The class declares no destructor, so its owner
  // calls Flush after the last line.
  void Flush() {
    std::fwrite(buffer_.data(), 1, used_, stdout);
    used_ = 0;
  }

 private:
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

// The CSV of history lines, written as the reader accepts them: a ten-year log never
// sits whole in memory.
class CsvSink : public HistorySink {
 public:
  // labels_ is a reference, so Begin sees the vector as it stands when Begin is called, not as it
  // was when the sink was built.
  CsvSink(BlockOutput& output, const std::vector<std::wstring>& labels, const std::wstring& pattern, long from)
      : output_(output), labels_(labels), dates_(pattern), from_(from) {}
  // The labels are known before any line is read.
  void Begin(std::size_t series) override {
    series_ = series;
    // Each value takes one comma and at most kNumberTextRoom bytes, and the line one newline: with
    // 3 series this is 3 * 33 + 1 = 100 bytes.
    lineRoom_ = series * (kNumberTextRoom + 1) + 1;
    std::string header = "seconds,date";
    for (const auto& label : labels_) {
      header += ',';
      AppendField(header, ToUtf8(label));
    }
    header += '\n';
    output_.Append(header);
  }
  void Sample(long sinceFrom, const double* values) override {
    // Samples carry offsets from the period's start; for example, from_ 1000 and sinceFrom 60 give
    // t = 1060.
    const long t = from_ + sinceFrom;
    // field_ is reused for every sample, so its storage is kept rather than allocated per line.
    field_.assign(std::to_string(t));
    field_ += ',';
    AppendField(field_, dates_.Text(t));
    output_.Append(field_);
    // The values are written straight into the reserved room, with no string in between.
    char* p = output_.Reserve(lineRoom_);
    for (std::size_t k = 0; k < series_; ++k) {
      *p++ = ',';
      p = WriteShortest(p, values[k]);
    }
    *p++ = '\n';
    output_.Commit(p);
  }

 private:
  BlockOutput& output_;
  const std::vector<std::wstring>& labels_;
  HistoryDateFormat dates_;
  long from_;
  std::size_t series_ = 0;
  std::size_t lineRoom_ = 0;
  std::string field_;
};

}  // namespace

void PrintHistoryUsage() { std::fputs(ToolUsage({"history", "export-xls"}).c_str(), stderr); }

int RunHistoryCommand(int argc, char** argv) {
  HistoryArgs args;
  if (const std::string bad = ParseArgs(argc, argv, false, true, args); !bad.empty())
    return UsageError(bad);
  VlxDocF doc;
  if (!Prepare(args, doc)) return 1;
  const Node& node = doc.pIStd_->net_.Map().GetPresent(args.address);
  // The graph's date format pattern drives the text of the CSV's date column.
  const std::wstring& pattern = doc.pIGph_->gO_.dteFmt_.v_.s_;

  BlockOutput output;
  std::vector<std::wstring> labels;
  CsvSink sink(output, labels, pattern, args.from);
  // Reads the master log file named for the address in the document's folder, passing the node's
  // plot series and args.all along.
  const std::string error =
      StreamHistory(node.Params(), PlotSeriesOf(node), DocumentFolder(args.doc) / MasterLogFileName(args.address),
                    args.from, args.to, args.all, labels, sink);
  // Flushed before the error check, so the lines already streamed reach standard output even when
  // the reader stops with an error.
  output.Flush();
  std::fflush(stdout);
  if (!error.empty()) {
    std::fprintf(stderr, "norvane-tool: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int RunExportXlsCommand(int argc, char** argv) {
  HistoryArgs args;
  if (const std::string bad = ParseArgs(argc, argv, true, false, args); !bad.empty())
    return UsageError(bad);
  VlxDocF doc;
  if (!Prepare(args, doc)) return 1;

  const ExcelExportResult result = ExcelExport(args.address, doc, DocumentFolder(args.doc),
                                               args.from, args.to, FromUtf8(args.out));

  // noReadings_ is checked before ok_, so an empty period gets its own message; its reason follows
  // after "; " only when there is one.
  if (result.noReadings_) {
    std::fprintf(stderr, "norvane-tool: no readings of instrument %d in the period: %s was not written%s%s\n",
                 args.address, args.out.c_str(), result.reason_.empty() ? "" : "; ", result.reason_.c_str());
    return 1;
  }
  if (!result.ok_) {
    std::fprintf(stderr, "norvane-tool: the workbook %s was not written: %s\n", args.out.c_str(),
                 result.reason_.c_str());
    return 1;
  }
  std::printf("written %s: %zu reading%s\n", args.out.c_str(), result.samplesWritten_,
              result.samplesWritten_ == 1 ? "" : "s");
  // A cut-short workbook still counts as written and returns 0, with a note of how many readings
  // were left out.
  if (result.samplesRead_ > result.samplesWritten_)
    std::printf("the sheet holds the first %zu of %zu readings: export a shorter period for the rest\n",
                result.samplesWritten_, result.samplesRead_);
  return 0;
}

}  // namespace Velmara::Tool
