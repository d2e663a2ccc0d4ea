// The score inside a compressed MusicXML file (.mxl), a zip archive.
#pragma once

#include <string>
#include <string_view>

#include "core/text.h"
#include "interchange/xml_tree.h"

namespace vamplet {

// A score larger than this, unpacked, is refused: a small archive may unpack to gigabytes.
constexpr size_t kMostScoreBytes = 64u << 20;

// Whether the bytes start like a zip archive.
bool IsZipArchive(std::string_view bytes);

struct UnpackedScore {
  std::string bytes;
  Text error;  // why there is no score, as the end of a sentence: "it is no zip archive."
};

// The score that META-INF/container.xml names as the first root file, or else the first
// .musicxml or .xml file outside META-INF.
UnpackedScore UnpackMxl(std::string_view archive, const XmlParser& xml);

}  // namespace vamplet
