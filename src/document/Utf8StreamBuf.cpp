#include "document/Utf8StreamBuf.hpp"

namespace Velmara {

std::wstreambuf::int_type Utf8OutBuf::overflow(int_type c) {
  Drain();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

void Utf8OutBuf::Drain() {
  char bytes[kSize * 4];
  char* o = bytes;
  for (const wchar_t* p = pbase(); p < pptr(); ++p) {
    auto c = static_cast<char32_t>(*p);
    if (c < 0x80) {
      *o++ = static_cast<char>(c);
      continue;
    }
    if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
    if (c < 0x800) {
      *o++ = static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
      *o++ = static_cast<char>(0xE0 | (c >> 12));
      *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
      *o++ = static_cast<char>(0xF0 | (c >> 18));
      *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    *o++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  out_.append(bytes, static_cast<std::size_t>(o - bytes));
  setp(buf_, buf_ + kSize);
}

std::wstreambuf::int_type Utf8InBuf::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (pos_ >= bytes_.size()) return traits_type::eof();
  buf_[0] = egptr()[-1];
  std::size_t n = 1;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data());
  const std::size_t size = bytes_.size();
  while (n <= kSize && pos_ < size) {
    const unsigned char lead = b[pos_];
    if (lead < 0x80) {
      buf_[n++] = static_cast<wchar_t>(lead);
      ++pos_;
      continue;
    }
    std::size_t len = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (lead >= 0xF5) len = 0;
    char32_t c = len == 2 ? lead & 0x1F : len == 3 ? lead & 0x0F : lead & 0x07;
    std::size_t k = 1;
    for (; len != 0 && k < len && pos_ + k < size && (b[pos_ + k] & 0xC0) == 0x80; ++k)
      c = (c << 6) | (b[pos_ + k] & 0x3F);
    const bool ok = len != 0 && k == len && !(len == 3 && (c < 0x800 || (c >= 0xD800 && c < 0xE000))) &&
                    !(len == 4 && (c < 0x10000 || c > 0x10FFFF));
    buf_[n++] = ok ? static_cast<wchar_t>(c) : L'\xFFFD';
    pos_ += ok ? len : (k > 1 ? k : 1);
  }
  setg(buf_, buf_ + 1, buf_ + n);
  return traits_type::to_int_type(*gptr());
}

}  // namespace Velmara
