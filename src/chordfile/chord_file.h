// Reading and writing chord files, and the path helpers of the file commands.
#pragma once

#include "core/outcome.h"
#include "songs/song_collection.h"

namespace vamplet {

// What a failed read tells the user to do next; the window's words unless a caller without
// one gives its own.
struct ReadAdvice {
  // After a read cut short, about the songs read up to there.
  Text partial = U"save them under a new name to keep them.";
  // After a file that holds no songs in the chord format.
  Text otherFormat = U"File > Import... reads ChordPro and iReal Pro.";
};

// Replaces the collection by the songs of the file named by ChordFileName. After a failure,
// which may come after part of the file was read, ChordFileName is cleared so a later Save
// cannot overwrite the file with the part that was read; the message says what happened.
// A file that cannot be opened or read leaves the collection as it was. A file with text but
// no song in the chord format (another program's file) is a failure too, and leaves the
// collection unchanged in the sense of FileChanged. Afterwards the collection always holds a
// song on display: a file without songs gives one empty song. OnDisk holds the file as read.
Outcome ReadChordFile(SongCollection& songs, const ReadAdvice& advice = {});

// The file-name part of `path` when it names an existing regular file, else empty.
Text FindFile(const Text& path);

// Writes the collection to ChordFileName through a temporary file that replaces the target
// only after a complete, flushed write. On failure the old file is intact; FileChanged is
// not touched here. After a success the collection's Encoding is the one it was written in,
// and OnDisk the file as written.
Outcome SaveChordFile(SongCollection& songs);

// The same writer to `path`, the collection left as it is.
Outcome WriteChordFile(const SongCollection& songs, const Text& path);

// The whole file as text with CR LF line ends: the songs not deleted, in index order, each
// a "T:", "C:", "B:", "Q:", "R:" and "I:" line and then its chart. Header values are written
// trimmed and on one line; a chart line that would read back as a header gets a leading space.
Text ChordFileText(const SongCollection& songs);

Text FileOfPath(const Text& path);  // after the last "/"
Text DirOfPath(const Text& path);   // up to and including the last "/"

}  // namespace vamplet
