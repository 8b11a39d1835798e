#pragma once
// UTF-8 for the archives: a wide stream buffer that the archive library writes documents
// through without a wide copy of the whole text, and the decoding their reader uses.

#include <cstddef>
#include <streambuf>
#include <string>

namespace Velmara {

// Decodes the character at `pos` of UTF-8 bytes and moves past it. A malformed sequence
// gives U+FFFD and moves past its valid part (at least one byte).
inline char32_t DecodeUtf8(const unsigned char* b, std::size_t size, std::size_t& pos) {
  const unsigned char lead = b[pos];
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t len = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  char32_t c = len == 2 ? lead & 0x1F : len == 3 ? lead & 0x0F : lead & 0x07;
  std::size_t k = 1;
  for (; len != 0 && k < len && pos + k < size && (b[pos + k] & 0xC0) == 0x80; ++k)
    c = (c << 6) | (b[pos + k] & 0x3F);
  const bool ok = len != 0 && k == len && !(len == 3 && (c < 0x800 || (c >= 0xD800 && c < 0xE000))) &&
                  !(len == 4 && (c < 0x10000 || c > 0x10FFFF));
  pos += ok ? len : (k > 1 ? k : 1);
  return ok ? c : U'\xFFFD';
}

// Appends what is written, encoded as UTF-8 (an invalid code point becomes U+FFFD), with
// every line feed written as CR LF, as a file opened in text mode is written on the
// platform the documents come from; a line feed inside a text is written so too.
class Utf8OutBuf : public std::wstreambuf {
 public:
  explicit Utf8OutBuf(std::string& out) : out_(out) { setp(buf_, buf_ + kSize); }
  ~Utf8OutBuf() override { Drain(); }
  Utf8OutBuf(const Utf8OutBuf&) = delete;
  Utf8OutBuf& operator=(const Utf8OutBuf&) = delete;

 protected:
  int_type overflow(int_type c) override;
  int sync() override {
    Drain();
    return 0;
  }

 private:
  static constexpr std::size_t kSize = 4096;
  void Drain();

  std::string& out_;
  wchar_t buf_[kSize];
};

}  // namespace Velmara
