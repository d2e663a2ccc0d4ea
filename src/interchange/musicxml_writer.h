// The MusicXML writer: a song's chart as a lead sheet that notation programs open.
#pragma once

#include <string>

#include "songs/song_record.h"

namespace vamplet {

// The song as a score-partwise document (UTF-8): title, composer, time, tempo, and per measure
// its chord symbols as <harmony> over rests that fill the beats to the next chord. Brace text
// and the text lines before a measure go above it as words. ReadMusicXml reads the chords back
// on the same beats.
std::string MusicXmlText(const SongRecord& song);

}  // namespace vamplet
