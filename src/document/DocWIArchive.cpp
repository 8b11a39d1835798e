/*
 * Reads a Boost XML archive body straight from UTF-8 bytes, with one cursor p_ moving forward from
 * begin_ to end_. For each named item the library calls load_start, then a value load, then
 * load_end. load_start checks the tag name and keeps the tag's class attributes in fields that the
 * load_override overloads hand back. Each value load reads only up to the next '<' and refuses
 * stray text. Any fault goes through Fail, which throws naming the open element and the file
 * offset.
 */
#include "document/DocWIArchive.hpp"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>

#include <charconv>
#include <cstring>
#include <stdexcept>

#include "document/Utf8StreamBuf.hpp"

// Instantiates the library's serializer map for this archive, which registering serializable types
// against it needs.
template class boost::archive::detail::archive_serializer_map<Velmara::DocWIArchive>;

namespace Velmara {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits only, at most `max`; false for anything else.
bool ParseDigits(std::string_view text, std::uint64_t max, std::uint64_t& out) {
  if (text.empty()) return false;
  std::uint64_t v = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Rejects before v * 10 + digit could pass max. For max 32767 and "32768", v is 3276 when 8
    // arrives and (32767 - 8) / 10 is 3275, so it fails. The first test covers max 0, where only
    // "0" passes.
    if (digit > max || v > (max - digit) / 10) return false;
    v = v * 10 + digit;
  }
  out = v;
  return true;
}

// The value of a base64 character; '=' counts as 0, as the library's own reader takes it.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if (c == '=') return 0;
  return -1;
}

// The character of a predefined entity name; 0 when it is none of them.
char NamedEntity(std::string_view name) {
  if (name == "amp") return '&';
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "quot") return '"';
  if (name == "apos") return '\'';
  return 0;
}

}  // namespace

DocWIArchive::DocWIArchive(std::string_view body, std::size_t offset, bool textMode,
                           unsigned flags)
    : boost::archive::detail::common_iarchive<DocWIArchive>(flags),
      begin_(body.data()),
      p_(body.data()),
      end_(body.data() + body.size()),
      offset_(offset),
      textMode_(textMode) {
  open_.reserve(32);
}

void DocWIArchive::Fail(const std::string& what) const {
  std::string text = "unreadable archive: " + what;
  if (!open_.empty()) text += std::string(" in <") + open_.back() + ">";
  // Counts from the file's start by adding the body's own offset to the cursor's place.
  text += " at offset " + std::to_string(offset_ + static_cast<std::size_t>(p_ - begin_));
  throw std::runtime_error(text);
}

bool DocWIArchive::SkipBlanks() {
  const char* from = p_;
  while (p_ < end_ && IsBlank(*p_)) ++p_;
  // Reports whether anything was skipped; load_start uses this to require a blank before each
  // attribute.
  return p_ != from;
}

std::string_view DocWIArchive::ReadName() {
  const char* from = p_;
  while (p_ < end_ && !IsBlank(*p_) && *p_ != '>' && *p_ != '/' && *p_ != '=' && *p_ != '<') ++p_;
  return std::string_view(from, static_cast<std::size_t>(p_ - from));
}

void DocWIArchive::ExpectEnd() {
  SkipBlanks();
  if (p_ != end_) Fail("content after the root object");
}

void DocWIArchive::load_start(const char* name) {
  // Unnamed items have no tag in the text.
  if (name == nullptr) return;
  SkipBlanks();
  const char* tag = p_;
  if (p_ == end_ || *p_ != '<') Fail(std::string("missing start tag <") + name + ">");
  ++p_;
  const std::string_view found = ReadName();
  if (found != name) {
    // The cursor goes back to the '<' so the message's offset points at the tag.
    p_ = tag;
    if (found.empty()) Fail(std::string("missing start tag <") + name + ">");
    Fail(std::string("found <") + std::string(found) + "> where <" + name + "> belongs");
  }
  open_.push_back(name);
  // Only the class name is reset per tag; the id, version and tracking fields keep the last values
  // given.
  className_.clear();
  for (;;) {
    const bool spaced = SkipBlanks();
    if (p_ == end_) Fail("unterminated start tag");
    if (*p_ == '>') break;
    // A '/' before '>' would make an empty-element tag, which this reader refuses.
    if (*p_ == '/') Fail("empty-element tag");
    // An attribute glued to the name or to a previous value, as in <a x="1"y="2">, is refused.
    if (!spaced) Fail("bad start tag");
    ReadAttribute();
  }
  ++p_;
}

void DocWIArchive::ReadAttribute() {
  const char* at = p_;
  const std::string_view name = ReadName();
  SkipBlanks();
  if (name.empty() || p_ == end_ || *p_ != '=') Fail("bad attribute");
  ++p_;
  SkipBlanks();
  if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) Fail("unquoted attribute");
  const char quote = *p_++;
  // The value ends at the next matching quote; entities are decoded only in class_name.
  const auto* close =
      static_cast<const char*>(std::memchr(p_, quote, static_cast<std::size_t>(end_ - p_)));
  if (close == nullptr) Fail("unterminated attribute");
  const std::string_view value(p_, static_cast<std::size_t>(close - p_));
  const auto bad = [&] {
    p_ = at;
    Fail("bad value of attribute " + std::string(name));
  };
  std::uint64_t n = 0;
  if (name == "class_id" || name == "class_id_reference") {
    const bool negative = !value.empty() && value[0] == '-';
    const bool sign = negative || (!value.empty() && value[0] == '+');
    // An optional sign and digits within 16 bits: "-32768" parses as 32768 under the 0x8000 bound
    // and is negated, while "+32768" is refused.
    if (!ParseDigits(value.substr(sign ? 1 : 0), negative ? 0x8000 : 0x7FFF, n)) bad();
    classId_ = static_cast<std::int_least16_t>(negative ? -static_cast<std::int64_t>(n)
                                                        : static_cast<std::int64_t>(n));
  } else if (name == "object_id" || name == "object_reference") {
    if (value.empty() || value[0] != '_' || !ParseDigits(value.substr(1), UINT32_MAX, n)) bad();
    objectId_ = static_cast<std::uint_least32_t>(n);
  } else if (name == "tracking_level") {
    if (!ParseDigits(value, UINT32_MAX, n)) bad();
    tracking_ = n != 0;
  } else if (name == "version") {
    if (!ParseDigits(value, UINT32_MAX, n)) bad();
    version_ = static_cast<unsigned>(n);
  } else if (name == "class_name") {
    for (std::size_t i = 0; i < value.size(); ++i) {
      char c = value[i];
      const std::size_t semi = c == '&' ? value.find(';', i) : std::string_view::npos;
      // Only the five named entities are decoded: "a&amp;b" gives "a&b", while "&#38;" and a lone
      // '&' stay as written.
      if (semi != std::string_view::npos && NamedEntity(value.substr(i + 1, semi - i - 1)) != 0) {
        c = NamedEntity(value.substr(i + 1, semi - i - 1));
        i = semi;
      }
      className_.push_back(c);
    }
  } else {
    p_ = at;
    Fail("unknown attribute " + std::string(name));
  }
  p_ = close + 1;
}

void DocWIArchive::load_end(const char* name) {
  if (name == nullptr) return;
  SkipBlanks();
  if (end_ - p_ < 2 || p_[0] != '<' || p_[1] != '/')
    Fail(std::string("missing end tag </") + name + ">");
  p_ += 2;
  const std::string_view found = ReadName();
  SkipBlanks();
  if (found != name || p_ == end_ || *p_ != '>')
    Fail(std::string("bad end tag </") + std::string(found) + ">");
  ++p_;
  open_.pop_back();
}

void DocWIArchive::load_override(boost::archive::class_name_type& t) {
  // The name and its terminating zero must fit the library's fixed key buffer.
  if (className_.size() > BOOST_SERIALIZATION_MAX_KEY_SIZE - 1)
    throw boost::archive::archive_exception(boost::archive::archive_exception::invalid_class_name);
  std::memcpy(t.t, className_.data(), className_.size());
  t.t[className_.size()] = '\0';
}

void DocWIArchive::EndOfValue() {
  SkipBlanks();
  // After a number only blanks may stand before the next tag, so "12 x</a>" fails.
  if (p_ == end_ || *p_ != '<') Fail("unexpected text after the value");
}

std::int64_t DocWIArchive::ReadSigned(std::int64_t min, std::int64_t max) {
  SkipBlanks();
  const bool negative = p_ < end_ && *p_ == '-';
  if (p_ < end_ && (*p_ == '-' || *p_ == '+')) ++p_;
  const char* from = p_;
  while (p_ < end_ && IsDigit(*p_)) ++p_;
  const std::uint64_t limit =
      negative ? static_cast<std::uint64_t>(-(min + 1)) + 1 : static_cast<std::uint64_t>(max);
  std::uint64_t v = 0;
  if (!ParseDigits(std::string_view(from, static_cast<std::size_t>(p_ - from)), limit, v)) {
    const bool none = p_ == from;
    p_ = from;
    Fail(none ? "number expected" : "number out of range");
  }
  EndOfValue();
  if (!negative) return static_cast<std::int64_t>(v);
  // Negates v - 1 and subtracts one for the same reason: v 128 gives -127 - 1 = -128, and "-0"
  // gives 0.
  return v == 0 ? 0 : -static_cast<std::int64_t>(v - 1) - 1;
}

std::uint64_t DocWIArchive::ReadUnsigned(std::uint64_t max) {
  SkipBlanks();
  // No '-' is stepped over, so "-1" finds no digits and fails as "unsigned number expected".
  if (p_ < end_ && *p_ == '+') ++p_;
  const char* from = p_;
  while (p_ < end_ && IsDigit(*p_)) ++p_;
  std::uint64_t v = 0;
  if (!ParseDigits(std::string_view(from, static_cast<std::size_t>(p_ - from)), max, v)) {
    const bool none = p_ == from;
    p_ = from;
    Fail(none ? "unsigned number expected" : "number out of range");
  }
  EndOfValue();
  return v;
}

double DocWIArchive::ReadFloat(bool single) {
  SkipBlanks();
  const bool plus = p_ < end_ && *p_ == '+';
  if (plus) ++p_;
  // Digits or a point must come first: no "inf", "nan" or second sign.
  const char* digits = !plus && p_ < end_ && *p_ == '-' ? p_ + 1 : p_;
  if (digits == end_ || !(IsDigit(*digits) || *digits == '.')) Fail("number expected");
  double value = 0;
  std::from_chars_result r{};
  if (single) {
    float f = 0;
    // A float is parsed as float, rounding once from the text rather than going through double.
    r = std::from_chars(p_, end_, f, std::chars_format::general);
    value = f;
  } else {
    r = std::from_chars(p_, end_, value, std::chars_format::general);
  }
  if (r.ec == std::errc::invalid_argument) Fail("number expected");
  if (r.ec != std::errc()) Fail("number out of range");
  p_ = r.ptr;
  EndOfValue();
  return value;
}

char32_t DocWIArchive::ReadReference(const char* end) {
  const char* semi =
      static_cast<const char*>(std::memchr(p_, ';', static_cast<std::size_t>(end - p_)));
  // p_ is at '&', and the ';' must come within 16 bytes. This also keeps a hex value to at most 13
  // digits, well inside 64 bits.
  if (semi == nullptr || semi - p_ > 16) Fail("bad entity reference");
  const std::string_view name(p_ + 1, static_cast<std::size_t>(semi - p_ - 1));
  char32_t c = static_cast<unsigned char>(NamedEntity(name));
  if (c == 0) {
    std::uint64_t v = 0;
    bool ok = false;
    // Hex needs a lowercase 'x' and at least one digit, so "#x41" gives 0x41. A non-hex digit or a
    // value past 0x10FFFF fails the reference.
    if (name.size() > 2 && name[0] == '#' && name[1] == 'x') {
      ok = true;
      for (char h : name.substr(2)) {
        const int d = IsDigit(h)             ? h - '0'
                      : h >= 'a' && h <= 'f' ? h - 'a' + 10
                      : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                             : -1;
        if (d < 0 || v > 0x10FFFF) ok = false;
        v = v * 16 + static_cast<unsigned>(d < 0 ? 0 : d);
      }
      ok = ok && v <= 0x10FFFF;
    } else if (name.size() > 1 && name[0] == '#') {
      ok = ParseDigits(name.substr(1), 0x10FFFF, v);
    }
    if (!ok) Fail("bad entity reference &" + std::string(name) + ";");
    c = static_cast<char32_t>(v);
  }
  p_ = semi + 1;
  return c;
}

void DocWIArchive::load(std::wstring& s) {
  const auto* lt =
      static_cast<const char*>(std::memchr(p_, '<', static_cast<std::size_t>(end_ - p_)));
  // A text always ends at the next '<'; with none left, the text is unterminated.
  if (lt == nullptr) Fail("unterminated text");
  s.clear();
  s.reserve(static_cast<std::size_t>(lt - p_));
  while (p_ < lt) {
    const char* run = p_;
    while (p_ < lt && static_cast<unsigned char>(*p_) < 0x80 && *p_ != '&' && *p_ != '\r') ++p_;
    s.append(run, p_);
    if (p_ == lt) break;
    // The CR is dropped only in text mode; a file read otherwise keeps every CR.
    if (*p_ == '\r') {
      // Only the CR of a line end goes; a CR of its own is kept.
      if (!(textMode_ && p_ + 1 < lt && p_[1] == '\n')) s.push_back(L'\r');
      ++p_;
    } else if (*p_ == '&') {
      // References are searched only up to the '<', so a ';' inside the next tag cannot close one.
      s.push_back(static_cast<wchar_t>(ReadReference(lt)));
    } else {
      std::size_t used = 0;
      // Bytes from 0x80 up are decoded as UTF-8, and the cursor moves by the byte count the
      // decoder reports.
      s.push_back(static_cast<wchar_t>(DecodeUtf8(reinterpret_cast<const unsigned char*>(p_),
                                                  static_cast<std::size_t>(lt - p_), used)));
      p_ += used;
    }
  }
}

void DocWIArchive::load(boost::archive::version_type& t) {
  t = boost::archive::version_type(static_cast<unsigned>(ReadUnsigned(UINT32_MAX)));
}

void DocWIArchive::load(boost::serialization::item_version_type& t) {
  t = boost::serialization::item_version_type(static_cast<unsigned>(ReadUnsigned(UINT32_MAX)));
}

void DocWIArchive::load(boost::serialization::collection_size_type& t) {
  t = boost::serialization::collection_size_type(static_cast<std::size_t>(ReadUnsigned(SIZE_MAX)));
}

void DocWIArchive::load_binary(void* address, std::size_t count) {
  auto* out = static_cast<unsigned char*>(address);
  std::uint32_t bits = 0;
  int held = 0;
  std::size_t done = 0;
  while (done < count) {
    // Blanks between base64 characters are skipped, so line-wrapped data reads the same.
    SkipBlanks();
    if (p_ == end_ || *p_ == '<') Fail("binary data too short");
    const int v = Base64Value(*p_);
    if (v < 0) Fail("bad base64 character");
    ++p_;
    // Each character adds six bits, and once eight are held the top eight form a byte. For "TQ=="
    // and one byte: T (19) then Q (16) give 1232 with 12 bits held, and 1232 >> 4 is 77.
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      out[done++] = static_cast<unsigned char>(bits >> held);
      bits &= (1u << held) - 1;
    }
  }
  // The writer pads the last group with '='.
  while (p_ < end_ && (*p_ == '=' || IsBlank(*p_))) ++p_;
  // Any other character before the closing tag means more data than count.
  if (p_ < end_ && *p_ != '<') Fail("binary data too long");
}

}  // namespace Velmara
