#pragma once
// Exceptions of the catalogue and the dictionary. They carry no text on purpose: a catch
// site tells them apart by class, and the loading sequence turns them into its one message.

namespace Velmara {

class XMLError {};
class ParError : public XMLError {};
class ParBadRef : public ParError {};
class GroupError : public XMLError {};
class GroupBadRef : public GroupError {};
class GroupSubError : public XMLError {};
class GroupSubBadRef : public GroupSubError {};
class RemError : public XMLError {};
class RemBadRef : public RemError {};

class InstrError {};
class InstrBadRef : public InstrError {};

class AlError {};
class AlBadRef : public AlError {};

class DictError {};
class DictBadPos : public DictError {};
class DictNotInit : public DictError {};

}  // namespace Velmara
