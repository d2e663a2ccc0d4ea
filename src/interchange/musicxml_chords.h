// MusicXML chord symbols (<harmony>) as chord names, and chart chords as MusicXML harmony.
#pragma once

#include <optional>
#include <string>

#include "core/text.h"
#include "interchange/xml_tree.h"

namespace vamplet {

struct HarmonyName {
  Text name;         // "Bb7b9/D" as chord names are written; empty for no chord
  bool none = false;  // kind "none": no chord sounds
  Text unknownKind;  // a kind no chart type stands for, played by its root or its text
};

// The chord a <harmony> element names: root-step and root-alter, the kind (with its degrees
// added, altered or taken out) and the bass. Nothing when it names no root (a Roman numeral).
std::optional<HarmonyName> HarmonyChordName(const XmlElement& harmony);

// The <harmony> element of a chart chord symbol ("Bbm7/F"), as MusicXML writes it; empty when
// the symbol is no chord.
std::string HarmonyXml(const Text& symbol, const std::string& indent);

}  // namespace vamplet
