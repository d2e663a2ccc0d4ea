// Importing a chart file: its format from its name, its bytes checked and decoded, its songs.
#pragma once

#include <string_view>

#include "core/text.h"
#include "interchange/import_result.h"
#include "interchange/xml_tree.h"

namespace vamplet {

enum class ChartFormat { Unknown, ChordFile, ChordPro, PlainText, IRealLinks, MidiFile, MusicXml };

// By the name's extension, in any case: .crd, .cho .chordpro .chopro .pro, .txt,
// .html .htm (a page of iReal Pro links), .mid .midi, .musicxml .xml .mxl. A .txt file holding
// iReal Pro links is read as links: see ImportChartBytes.
ChartFormat FormatOfName(const Text& path);
// "crd", "cho", "txt", "html", "mid", "musicxml" and the other extensions, for a --from or
// --to option.
ChartFormat FormatOfWord(const Text& word);

// Reads ChordPro, plain text, iReal Pro links or MusicXML (through `xml`, see ReadMusicXml)
// from the bytes of a file named `name`. Bytes that are not text (NUL bytes or control
// characters), an empty file or a file without songs give an error and no songs.
ImportResult ImportChartBytes(std::string_view bytes, ChartFormat format, const Text& name,
                              const XmlParser& xml = {});

// The same for the file at `path`, its format taken from its name.
ImportResult ImportChartFile(const Text& path, const XmlParser& xml = {});

// The file name without its folder and extension, a title for songs that name none.
Text FileStem(const Text& path);

}  // namespace vamplet
