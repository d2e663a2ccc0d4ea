// XML read through Qt Core's stream reader into the element tree the MusicXML import walks.
#pragma once

#include <string_view>

#include "interchange/xml_tree.h"

namespace vamplet {

// Reads the document; no external entity or DTD is fetched. An error is one sentence that
// names the line where the XML breaks.
XmlDocument ReadXmlTree(std::string_view bytes);

}  // namespace vamplet
