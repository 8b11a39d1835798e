#include "app/AppText.hpp"

#include "catalogue/Dictionary.hpp"

namespace Velmara {

namespace {

QString Lookup(const std::string& token) {
  const auto [found, pos] = FindToken(std::wstring(token.begin(), token.end()));
  if (!found) return {};
  try {
    return QString::fromStdWString(TextAt(pos));
  } catch (const std::out_of_range&) {
    return {};  // a dictionary not loaded yet
  }
}

}  // namespace

QString AppText(const char* token, const char* fallback) {
  const QString text = Lookup(token);
  return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

TextProvider DictionaryTexts() {
  return [](const std::string& key) { return MenuText(Lookup(key)); };
}

QString MenuText(const QString& text) { return text.left(100); }

}  // namespace Velmara
