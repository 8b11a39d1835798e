/*
 * Validates an archive text as one well-formed XML element before the archive reader sees it, and
 * reads archive files under a size cap. Scanner walks a string_view by offset: SkipMisc steps over
 * comments, processing instructions and a DOCTYPE, and ReadTag parses one tag into views of the
 * text. CheckArchiveText skips a byte order mark and the prolog, checks the root tag's name,
 * signature and version, and matches each start tag with its end tag up to the root's end. After
 * that it allows only space and that same markup.
 */
#include "document/XmlEnvelope.hpp"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/basic_archive.hpp>

#include <cwchar>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "base/AtomicFile.hpp"
#include "base/Utf8.hpp"

namespace Velmara {

namespace {

// 256 MiB; a larger file is refused before reading, and the same cap is passed to ReadWholeFile.
constexpr std::size_t kMaxArchiveBytes = 256u << 20;
// Counts open elements below the root; with 256 open, the next start tag fails.
constexpr std::size_t kMaxDepth = 256;

[[noreturn]] void Malformed(const char* what, std::size_t at) {
  throw std::runtime_error(std::string("malformed XML: ") + what + " at offset " +
                           std::to_string(at));
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class Scanner {
 public:
  explicit Scanner(std::string_view text) : t_(text) {}

  std::size_t Pos() const { return pos_; }
  void Seek(std::size_t pos) { pos_ = pos; }
  bool AtEnd() const { return pos_ >= t_.size(); }
  bool StartsWith(std::string_view s) const { return t_.substr(pos_, s.size()) == s; }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(t_[pos_])) ++pos_;
  }
  // Moves just past the next occurrence of end; if there is none the text is cut off, reported at
  // the current offset.
  void SkipPast(std::string_view end, const char* what) {
    const std::size_t at = t_.find(end, pos_);
    if (at == std::string_view::npos) Malformed(what, pos_);
    pos_ = at + end.size();
  }
  // Skips comments, processing instructions and a DOCTYPE without internal subset.
  bool SkipMisc(bool allowProlog) {
    if (StartsWith("<!--")) {
      SkipPast("-->", "unterminated comment");
      return true;
    }
    if (allowProlog && StartsWith("<?")) {
      SkipPast("?>", "unterminated declaration");
      return true;
    }
    if (allowProlog && StartsWith("<!DOCTYPE")) {
      const std::size_t close = t_.find('>', pos_);
      if (close == std::string_view::npos) Malformed("unterminated DOCTYPE", pos_);
      // A '[' before the first '>' starts an internal subset, whose declarations may hold '>'
      // themselves, so it cannot be skipped this way.
      if (t_.find('[', pos_) < close) Malformed("DOCTYPE with internal subset", pos_);
      pos_ = close + 1;
      return true;
    }
    return false;
  }

  // Views into the text: a document has hundreds of thousands of tags.
  struct Tag {
    std::string_view name;
    bool closing = false;
    bool empty = false;
    std::vector<std::pair<std::string_view, std::string_view>> attributes;
    std::size_t start = 0;
  };

  // At '<': reads one start, end or empty-element tag into `tag` (its storage is reused).
  void ReadTag(Tag& tag) {
    tag.closing = false;
    tag.empty = false;
    tag.attributes.clear();
    tag.start = pos_;
    ++pos_;
    if (!AtEnd() && t_[pos_] == '/') {
      tag.closing = true;
      ++pos_;
    }
    tag.name = ReadName();
    for (;;) {
      // Recorded before skipping so that each attribute must follow a space: in <a b="1"c="2"> the
      // c fails as a bad tag.
      const bool spaced = !AtEnd() && IsSpace(t_[pos_]);
      SkipSpace();
      if (AtEnd()) Malformed("unterminated tag", tag.start);
      if (t_[pos_] == '>') {
        ++pos_;
        return;
      }
      // '/' before '>' makes an empty element only in a start tag; </a/> fails below as a bad tag.
      if (t_[pos_] == '/' && !tag.closing) {
        ++pos_;
        if (AtEnd() || t_[pos_] != '>') Malformed("bad empty-element tag", tag.start);
        ++pos_;
        tag.empty = true;
        return;
      }
      if (tag.closing || !spaced) Malformed("bad tag", tag.start);
      const std::string_view name = ReadName();
      SkipSpace();
      if (AtEnd() || t_[pos_] != '=') Malformed("attribute without value", pos_);
      ++pos_;
      SkipSpace();
      if (AtEnd() || (t_[pos_] != '"' && t_[pos_] != '\'')) Malformed("unquoted attribute", pos_);
      const char quote = t_[pos_++];
      // The value is the raw text up to the matching quote: no entities are decoded, and the other
      // quote kind may appear inside.
      const std::size_t close = t_.find(quote, pos_);
      if (close == std::string_view::npos) Malformed("unterminated attribute", pos_);
      const std::string_view value = t_.substr(pos_, close - pos_);
      if (value.find('<') != std::string_view::npos) Malformed("'<' in attribute", pos_);
      tag.attributes.emplace_back(name, value);
      pos_ = close + 1;
    }
  }

 private:
  std::string_view ReadName() {
    const std::size_t start = pos_;
    while (!AtEnd() && !IsSpace(t_[pos_]) && t_[pos_] != '>' && t_[pos_] != '/' &&
           t_[pos_] != '=' && t_[pos_] != '<' && t_[pos_] != '"' && t_[pos_] != '\'')
      ++pos_;
    if (pos_ == start) Malformed("missing name", start);
    return t_.substr(start, pos_ - start);
  }

  std::string_view t_;
  std::size_t pos_ = 0;
};

}  // namespace

ArchiveBody CheckArchiveText(std::string_view text) {
  Scanner s(text);
  // Offsets in later messages still count from the file's first byte, with the byte order mark
  // included.
  if (!s.AtEnd() && text.substr(0, 3) == "\xEF\xBB\xBF") s.Seek(3);
  for (;;) {
    s.SkipSpace();
    if (s.AtEnd()) Malformed("no root element", s.Pos());
    if (!s.SkipMisc(true)) break;
  }
  if (!s.StartsWith("<")) Malformed("text before the root element", s.Pos());
  Scanner::Tag root;
  s.ReadTag(root);
  if (root.closing || root.empty) Malformed("no root element", root.start);
  // A wrong root name or signature raises the archive library's invalid_signature, not the
  // malformed-XML error.
  if (root.name != "boost_serialization")
    throw boost::archive::archive_exception(boost::archive::archive_exception::invalid_signature);
  std::string_view signature, version;
  for (const auto& [name, value] : root.attributes) {
    if (name == "signature") signature = value;
    if (name == "version") version = value;
  }
  if (signature != "serialization::archive")
    throw boost::archive::archive_exception(boost::archive::archive_exception::invalid_signature);
  unsigned long declared = 0;
  // A missing version attribute leaves version empty and fails here; nine digits at most keep
  // stoul below 1e9, so it cannot overflow.
  if (version.empty() || version.size() > 9 ||
      version.find_first_not_of("0123456789") != std::string_view::npos)
    throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_version);
  declared = std::stoul(std::string(version));
  if (declared > boost::archive::BOOST_ARCHIVE_VERSION())
    throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_version);

  const std::size_t bodyStart = s.Pos();
  std::size_t bodyEnd = 0;
  std::vector<std::string_view> open;
  Scanner::Tag tag;
  for (;;) {
    // Character data is never examined: the scan jumps from one '<' to the next.
    const std::size_t lt = text.find('<', s.Pos());
    if (lt == std::string_view::npos) Malformed("missing end of the root element", text.size());
    s.Seek(lt);
    // Inside the body only comments are skipped; CDATA, DOCTYPE and processing instructions are
    // rejected.
    if (s.SkipMisc(false)) continue;
    if (s.StartsWith("<!") || s.StartsWith("<?")) Malformed("unexpected markup", lt);
    s.ReadTag(tag);
    if (tag.closing) {
      // With no element open, this end tag must close the root, and its start marks the body's
      // end.
      if (open.empty()) {
        if (tag.name != root.name) Malformed("mismatched end tag", tag.start);
        bodyEnd = tag.start;
        break;
      }
      if (open.back() != tag.name) Malformed("mismatched end tag", tag.start);
      open.pop_back();
    } else if (!tag.empty) {
      if (open.size() >= kMaxDepth) Malformed("elements nested too deep", tag.start);
      open.push_back(tag.name);
    }
  }
  for (;;) {
    s.SkipSpace();
    if (s.AtEnd()) break;
    if (!s.SkipMisc(true)) Malformed("content after the root element", s.Pos());
  }
  // Only the first line decides: if it ends in CR LF the result is true; if it ends in LF alone,
  // or the text has no LF at all, it is false.
  const std::size_t lineEnd = text.find('\n');
  const bool textMode = lineEnd != std::string_view::npos && lineEnd > 0 && text[lineEnd - 1] == '\r';
  return ArchiveBody{bodyStart, bodyEnd, static_cast<unsigned>(declared), textMode};
}

bool ReadArchiveFile(const std::wstring& path, std::string& bytes) {
  const std::filesystem::path file(ToUtf8(path));
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // If the size cannot be read, this check is skipped and the read goes ahead with the same cap.
  if (!ec && size > kMaxArchiveBytes) throw std::runtime_error("file too large: " + file.string());
  // Read as bytes: the archive reader takes CR as blank between elements and reads CR LF
  // inside texts as the file's line ends tell (ArchiveBody::textMode); a scrambled
  // password may hold a CR of its own.
  return ReadWholeFile(file, bytes, kMaxArchiveBytes);
}

}  // namespace Velmara
