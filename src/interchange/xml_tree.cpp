// Looking things up in an XML element.
#include "interchange/xml_tree.h"

namespace vamplet {

// Scans the children in order and returns the first match.
const XmlElement* XmlElement::Child(std::string_view child) const {
  for (const XmlElement& element : children)
    if (element.name == child) return &element;
  return nullptr;
}

// The returned view points into this element, so it stays valid only while the element lives. A
// missing attribute and an empty value look alike.
std::string_view XmlElement::Attribute(std::string_view attribute) const {
  for (const auto& [key, value] : attributes)
    if (key == attribute) return value;
  return {};
}

std::string XmlElement::ChildText(std::string_view child) const {
  const XmlElement* element = Child(child);
  if (!element) return {};
  // Trims only spaces, tabs and line ends, and text made only of those gives an empty result.
  const size_t first = element->text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const size_t last = element->text.find_last_not_of(" \t\r\n");
  return element->text.substr(first, last - first + 1);
}

}  // namespace vamplet
