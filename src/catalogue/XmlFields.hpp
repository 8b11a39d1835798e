#pragma once
// Finding records and fields in a parsed resource file. Elements are matched by tag name
// at any depth, in document order; attributes are never read.

#include <optional>
#include <string>
#include <vector>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

namespace Velmara {

// Every element named `name` below `root` (root itself excluded), in document order.
// Walks the tree without recursion, so a deeply nested file cannot exhaust the stack.
std::vector<const xercesc::DOMElement*> ElementsNamed(const xercesc::DOMNode* root,
                                                      const char16_t* name);

// The first element named `name` below `root`, or null.
const xercesc::DOMElement* FirstElementNamed(const xercesc::DOMNode* root, const char16_t* name);

// The node value of the element's first child, unchanged; nothing when the element has no
// first child or that child has no value (an element, for example).
std::optional<std::wstring> FirstChildText(const xercesc::DOMElement& element);

}  // namespace Velmara
