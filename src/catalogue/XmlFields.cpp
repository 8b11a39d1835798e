/*
 * Finds elements by tag name below a DOM node, using one iterative pre-order walk that both
 * lookups share. ElementsNamed collects every match, while FirstElementNamed stops at the first
 * one. The root itself is never matched, since the walk starts at its first child.
 */
#include "catalogue/XmlFields.hpp"

#include <xercesc/util/XMLString.hpp>

#include "catalogue/XmlText.hpp"

namespace Velmara {
namespace {

using xercesc::DOMNode;

// Pre-order walk below root; stops early when visit returns false.
template <class Visit>
void Walk(const DOMNode* root, const char16_t* name, Visit visit) {
  if (root == nullptr) return;
  const DOMNode* node = root->getFirstChild();
  while (node != nullptr) {
    if (node->getNodeType() == DOMNode::ELEMENT_NODE &&
        xercesc::XMLString::equals(node->getNodeName(), name)) {
      // A false return from visit ends the walk at once; FirstElementNamed relies on this to stop
      // after one match.
      if (!visit(static_cast<const xercesc::DOMElement*>(node))) return;
    }
    if (const DOMNode* child = node->getFirstChild()) {
      node = child;
      continue;
    }
    while (node != root && node->getNextSibling() == nullptr) node = node->getParentNode();
    if (node == root) return;
    node = node->getNextSibling();
  }
}

}  // namespace

std::vector<const xercesc::DOMElement*> ElementsNamed(const DOMNode* root, const char16_t* name) {
  std::vector<const xercesc::DOMElement*> found;
  Walk(root, name, [&](const xercesc::DOMElement* e) {
    found.push_back(e);
    return true;
  });
  return found;
}

const xercesc::DOMElement* FirstElementNamed(const DOMNode* root, const char16_t* name) {
  const xercesc::DOMElement* found = nullptr;
  Walk(root, name, [&](const xercesc::DOMElement* e) {
    found = e;
    return false;
  });
  return found;
}

std::optional<std::wstring> FirstChildText(const xercesc::DOMElement& element) {
  const DOMNode* child = element.getFirstChild();
  if (child == nullptr || child->getNodeValue() == nullptr) return std::nullopt;
  return FromXmlCh(child->getNodeValue());
}

}  // namespace Velmara
