// An XML document as the MusicXML reader walks it, and the seam that reads one from bytes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.h"

namespace vamplet {

struct XmlElement {
  std::string name;  // without a namespace prefix
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;  // the character data directly inside it, UTF-8
  std::vector<XmlElement> children;

  // The first child named `child`, or nothing.
  const XmlElement* Child(std::string_view child) const;
  // The value of an attribute, empty when it is not there.
  std::string_view Attribute(std::string_view attribute) const;
  // The text of the first child named `child`, trimmed; empty when there is none.
  std::string ChildText(std::string_view child) const;
};

struct XmlDocument {
  std::optional<XmlElement> root;
  Text error;  // why there is no root: one sentence
};

// Reads the bytes of an XML file into elements. It comes from the layer that has an XML
// parser; where there is none, the MusicXML import says so.
using XmlParser = std::function<XmlDocument(std::string_view bytes)>;

// Elements deeper than this are refused: no score nests so far, and a tree walked by
// recursion must end.
constexpr size_t kMostXmlDepth = 64;

}  // namespace vamplet
