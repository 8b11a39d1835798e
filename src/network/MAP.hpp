#pragma once
// The network's nodes by address, iterated in ascending address order.

#include <cstddef>
#include <map>

#include "network/Node.hpp"

namespace Velmara {

class MAP {
 public:
  using Container = std::map<int, Node>;

  // std::invalid_argument for address 0 or an address already present.
  void InsertNew(int address, const Node& node);
  void ErasePresent(int address);
  Node& GetPresent(int address);
  const Node& GetPresent(int address) const;
  bool IsPresent(int address) const { return map_.count(address) != 0; }
  std::size_t Size() const { return map_.size(); }
  std::size_t ActiveCount() const;
  void Clear() { map_.clear(); }

  Container::iterator begin() { return map_.begin(); }
  Container::iterator end() { return map_.end(); }
  Container::const_iterator begin() const { return map_.begin(); }
  Container::const_iterator end() const { return map_.end(); }

 private:
  Container map_;
};

// Walks over the map in address order. An empty map gives address 0.
const Node& GetPresent(const MAP& map, int address);
int FirstAddress(const MAP& map);
int LastAddress(const MAP& map);
// The nearest address below; the first address when there is none.
int AddressBefore(const MAP& map, int address);
// The nearest address above; the given address when there is none.
int AddressAfter(const MAP& map, int address);

}  // namespace Velmara
