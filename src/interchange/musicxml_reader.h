// The reader of MusicXML lead sheets (.musicxml, .xml, compressed .mxl).
#pragma once

#include <string_view>

#include "core/text.h"
#include "interchange/import_result.h"
#include "interchange/xml_tree.h"

namespace vamplet {

// Reads one song from the score in `bytes` (a zip archive is unpacked first) through `xml`.
// The chord symbols (<harmony>) go on the beat where they stand in their measure; the first
// time signature gives the beats, the first tempo the tempo, the first key the info line;
// rehearsal marks and words label their measure; repeats, endings, segno, coda, fine and the
// jumps are played out (see UnrollForm); the words of the first voice go under each line.
// `name` appears in error sentences; with no `xml`, the import says it cannot read MusicXML.
ImportResult ReadMusicXml(std::string_view bytes, const Text& name, const XmlParser& xml);

}  // namespace vamplet
