#pragma once
// Wide stream buffers over UTF-8 bytes, so the archive library reads and writes documents
// without a wide copy of the whole text.

#include <streambuf>
#include <string>
#include <string_view>

namespace Velmara {

// Appends what is written, encoded as UTF-8 (an invalid code point becomes U+FFFD).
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

// Reads UTF-8 bytes as wide characters (a malformed sequence becomes U+FFFD).
class Utf8InBuf : public std::wstreambuf {
 public:
  explicit Utf8InBuf(std::string_view bytes) : bytes_(bytes) { setg(buf_, buf_ + 1, buf_ + 1); }
  Utf8InBuf(const Utf8InBuf&) = delete;
  Utf8InBuf& operator=(const Utf8InBuf&) = delete;

 protected:
  int_type underflow() override;

 private:
  static constexpr std::size_t kSize = 4096;

  std::string_view bytes_;
  std::size_t pos_ = 0;
  wchar_t buf_[kSize + 1] = {};  // buf_[0] keeps the last character for a putback
};

}  // namespace Velmara
