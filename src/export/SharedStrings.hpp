#pragma once
// The workbook's shared string table: each distinct text once, in order of first use.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Velmara::YExcel {

class SharedStrings {
 public:
  // The text's index, adding it when new.
  std::uint32_t Add(std::u16string_view text) {
    const auto found = index_.find(text);
    if (found != index_.end()) return found->second;
    const auto index = static_cast<std::uint32_t>(texts_.size());
    texts_.emplace_back(text);
    index_.emplace(std::u16string_view(texts_.back()), index);
    return index;
  }
  const std::u16string& At(std::uint32_t index) const { return texts_.at(index); }
  std::size_t Size() const { return texts_.size(); }

 private:
  std::deque<std::u16string> texts_;  // a deque keeps the map's views valid as it grows
  std::unordered_map<std::u16string_view, std::uint32_t> index_;
};

}  // namespace Velmara::YExcel
