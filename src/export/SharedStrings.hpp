#pragma once
// The workbook's shared string table: each distinct text once, in order of first use.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Velmara::YExcel {

// A history export adds one new text per row (its date text): the texts are kept end to
// end in large chunks and found through an open-addressed table of their indices, so a
// text costs no allocation of its own, neither to add nor to free.
class SharedStrings {
 public:
  // The text's index, adding it when new.
  std::uint32_t Add(std::u16string_view text) {
    const std::size_t hash = std::hash<std::u16string_view>{}(text);
    if (2 * (texts_.size() + 1) > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const std::uint32_t slot = slots_[i];
      if (slot == 0) {
        const auto index = static_cast<std::uint32_t>(texts_.size());
        texts_.push_back({Keep(text), hash});
        slots_[i] = index + 1;
        return index;
      }
      const Entry& entry = texts_[slot - 1];
      if (entry.hash == hash && entry.text == text) return slot - 1;
    }
  }
  std::u16string_view At(std::uint32_t index) const { return texts_.at(index).text; }
  std::size_t Size() const { return texts_.size(); }

 private:
  static constexpr std::size_t kChunkUnits = 64 * 1024;

  struct Entry {
    std::u16string_view text;
    std::size_t hash;
  };

  // A copy of the text in the chunks, which never move once made.
  std::u16string_view Keep(std::u16string_view text) {
    if (text.empty()) return {};
    if (chunks_.empty() || kChunkUnits - used_ < text.size()) {
      chunks_.push_back(std::make_unique<char16_t[]>(std::max(kChunkUnits, text.size())));
      used_ = 0;
    }
    char16_t* at = chunks_.back().get() + used_;
    text.copy(at, text.size());
    // A text longer than a chunk fills its own chunk completely.
    used_ = text.size() > kChunkUnits ? kChunkUnits : used_ + text.size();
    return {at, text.size()};
  }

  void Grow() {
    std::vector<std::uint32_t> slots(slots_.empty() ? 64 : 2 * slots_.size(), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::uint32_t index = 0; index < texts_.size(); ++index) {
      std::size_t i = texts_[index].hash & mask;
      while (slots[i] != 0) i = (i + 1) & mask;
      slots[i] = index + 1;
    }
    slots_ = std::move(slots);
  }

  std::vector<Entry> texts_;
  std::vector<std::uint32_t> slots_;  // index + 1 of a text, 0 for a free slot
  std::vector<std::unique_ptr<char16_t[]>> chunks_;
  std::size_t used_ = 0;  // units used in the last chunk
};

}  // namespace Velmara::YExcel
