#pragma once
// Exceptions of the catalogue and the dictionary. Each is a standard exception whose text
// is its class name; a catch site tells them apart by class, and the loading sequence
// turns them into its one message.

#include <stdexcept>

namespace Velmara {

class XMLError : public std::runtime_error {
 public:
  explicit XMLError(const char* what = "XMLError") : std::runtime_error(what) {}
};
class ParError : public XMLError {
 public:
  explicit ParError(const char* what = "ParError") : XMLError(what) {}
};
class ParBadRef : public ParError {
 public:
  ParBadRef() : ParError("ParBadRef") {}
};
class GroupError : public XMLError {
 public:
  explicit GroupError(const char* what = "GroupError") : XMLError(what) {}
};
class GroupBadRef : public GroupError {
 public:
  GroupBadRef() : GroupError("GroupBadRef") {}
};
class GroupSubError : public XMLError {
 public:
  explicit GroupSubError(const char* what = "GroupSubError") : XMLError(what) {}
};
class GroupSubBadRef : public GroupSubError {
 public:
  GroupSubBadRef() : GroupSubError("GroupSubBadRef") {}
};
class RemError : public XMLError {
 public:
  explicit RemError(const char* what = "RemError") : XMLError(what) {}
};
class RemBadRef : public RemError {
 public:
  RemBadRef() : RemError("RemBadRef") {}
};

class InstrError : public std::runtime_error {
 public:
  explicit InstrError(const char* what = "InstrError") : std::runtime_error(what) {}
};
class InstrBadRef : public InstrError {
 public:
  InstrBadRef() : InstrError("InstrBadRef") {}
};

class AlError : public std::runtime_error {
 public:
  explicit AlError(const char* what = "AlError") : std::runtime_error(what) {}
};
class AlBadRef : public AlError {
 public:
  AlBadRef() : AlError("AlBadRef") {}
};

class DictError : public std::runtime_error {
 public:
  explicit DictError(const char* what = "DictError") : std::runtime_error(what) {}
};
class DictBadPos : public DictError {
 public:
  DictBadPos() : DictError("DictBadPos") {}
};
class DictNotInit : public DictError {
 public:
  DictNotInit() : DictError("DictNotInit") {}
};

}  // namespace Velmara
