#pragma once
// A catalogue table: records by position, a key index and the list of repeated keys.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace Velmara {

// "'A','B'" for the keys A and B; empty for none.
std::wstring RepetitionText(const std::vector<std::wstring>& keys);

// BadRef is the exception thrown when a key is not in the index.
// A repeated key keeps the first position in the index; the later record is still stored
// at its own position, where no key lookup reaches it.
template <class Record, class BadRef>
class KeyedTable {
 public:
  void Clear() {
    records_.clear();
    index_.clear();
    repeated_.clear();
  }

  // Sizes the table before the records of a file are stored.
  void Resize(std::size_t count) { records_.resize(count); }

  // Stores the record at its position; returns false when the key was met before.
  bool Store(std::size_t pos, const std::wstring& key, Record record) {
    if (pos >= records_.size()) records_.resize(pos + 1);
    records_[pos] = std::move(record);
    const bool fresh = index_.emplace(key, pos).second;
    if (!fresh) repeated_.push_back(key);
    return fresh;
  }

  std::size_t Size() const { return records_.size(); }

  // Throws std::out_of_range for a position outside the table.
  const Record& At(std::size_t pos) const { return records_.at(pos); }

  std::size_t PositionOf(const std::wstring& key) const {
    const auto it = index_.find(key);
    if (it == index_.end()) throw BadRef();
    return it->second;
  }

  std::optional<std::size_t> Find(const std::wstring& key) const {
    const auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    return it->second;
  }

  const std::vector<std::wstring>& Repeated() const { return repeated_; }
  std::wstring RepetitionText() const { return Velmara::RepetitionText(repeated_); }

 private:
  std::vector<Record> records_;
  std::unordered_map<std::wstring, std::size_t> index_;
  std::vector<std::wstring> repeated_;  // in the order met
};

}  // namespace Velmara
