/*
 * Keeps the network's nodes in a std::map keyed by address and throws std::invalid_argument when
 * an insert, erase or lookup breaks its precondition. Free helpers walk the map in ascending order
 * to find first, last and neighbouring addresses.
 */
#include "network/MAP.hpp"

#include <stdexcept>

namespace Velmara {

void MAP::InsertNew(int address, const Node& node) {
  // 0 is never a key, so the 0 that FirstAddress and LastAddress give for an empty map cannot be
  // taken for a node's address.
  if (address == 0) throw std::invalid_argument("Null address in MAP::InsertNew");
  if (!map_.emplace(address, node).second)
    throw std::invalid_argument("Already present address in MAP::InsertNew");
}

void MAP::ErasePresent(int address) {
  if (map_.erase(address) == 0)
    throw std::invalid_argument("Not present address in MAP::ErasePresent");
}

Node& MAP::GetPresent(int address) {
  const auto it = map_.find(address);
  if (it == map_.end()) throw std::invalid_argument("Not present address in MAP::GetPresent");
  return it->second;
}

const Node& MAP::GetPresent(int address) const {
  const auto it = map_.find(address);
  if (it == map_.end()) throw std::invalid_argument("Not present address in MAP::GetPresent");
  return it->second;
}

std::size_t MAP::ActiveCount() const {
  std::size_t count = 0;
  for (const auto& [address, node] : map_)
    if (node.Opt().act_) ++count;
  return count;
}

// A linear walk instead of MAP::GetPresent's lookup, with the same result and the same exception
// type when the address is missing.
const Node& GetPresent(const MAP& map, int address) {
  for (const auto& [a, node] : map)
    if (a == address) return node;
  throw std::invalid_argument("Not present address in VL::GetPresent");
}

int FirstAddress(const MAP& map) { return map.Size() == 0 ? 0 : map.begin()->first; }

int LastAddress(const MAP& map) {
  int last = 0;
  for (const auto& entry : map) last = entry.first;
  return last;
}

// Example with addresses 3, 5 and 9: an address of 7 gives 5, while 3 or 1 give 3, the first
// address, because nothing lies below.
int AddressBefore(const MAP& map, int address) {
  int before = FirstAddress(map);
  for (const auto& entry : map) {
    if (entry.first >= address) break;
    before = entry.first;
  }
  return before;
}

// With addresses 3, 5 and 9: 5 gives 9, and 9 gives 9 itself because nothing lies above.
int AddressAfter(const MAP& map, int address) {
  for (const auto& entry : map)
    if (entry.first > address) return entry.first;
  return address;
}

}  // namespace Velmara
