// Writing songs as ChordPro: directives for the header, grids for the chart lines.
#include "interchange/chordpro_writer.h"

#include <algorithm>

#include "chords/chart_scanner.h"
#include "chords/chord_symbol.h"
#include "chords/chord_types.h"
#include "chords/note_reader.h"
#include "chords/spelling.h"
#include "interchange/chart_lines.h"
#include "interchange/chord_names.h"

namespace vamplet {

namespace {

// A header value on one line, with no brace that would end the directive.
Text DirectiveValue(const Text& value) {
  Text out;
  for (char32_t c : value) {
    if (c == U'{')
      out += U'(';
    else if (c == U'}')
      out += U')';
    else if (c == U'\r' || c == U'\n')
      out += U' ';
    else
      out += c;
  }
  return TrimSpaces(out);
}

class Writer {
 public:
  // The beat's chord as the player hears it, spelt with the root and bass as written; "."
  // for none. A written chord keeps its bass, whichever mode plays it.
  Text Cell(const Text& beat) const {
    SpelledChord chord = ReadChordSymbol(beat, types_, true).chord;
    if (chord.root < 0) return U".";
    // A root that stands as a note name at the beat's very start keeps its spelling; one
    // carried from before is named as charts spell it most often.
    if (ReadNote(beat, 0, NoteSpelling::Chart).pitch < 0) chord.accidental = 0;
    return ChordSymbol(chord, types_);
  }

  Text GridLine(const std::vector<ChartMeasure>& measures, int beats) {
    Text line;
    for (const ChartMeasure& measure : measures) {
      line += U"| ";
      const Text brace = TrimSpaces(measure.brace);
      if (!brace.empty()) line += U"{" + brace + U"} ";
      const size_t cells = std::min<size_t>(
          std::max<size_t>(measure.beats.size(), static_cast<size_t>(beats)), kMaxBeats);
      for (size_t b = 0; b < cells; ++b) {
        line += (b < measure.beats.size() ? Cell(measure.beats[b]) : Text(U".")) + U" ";
      }
    }
    return line + U"|";
  }

  void Song(const SongRecord& song, Text& out) {
    out += U"{title: " + DirectiveValue(song.Title) + U"}\n";
    if (!IsBlank(song.Composer)) out += U"{composer: " + DirectiveValue(song.Composer) + U"}\n";
    if (!IsBlank(song.Style)) out += U"{x_style: " + DirectiveValue(song.Style) + U"}\n";
    if (!IsBlank(song.Info)) out += U"{x_info: " + DirectiveValue(song.Info) + U"}\n";
    const int beats = song.Beats >= 1 && song.Beats <= kMaxBeats ? song.Beats : 0;
    if (beats > 0) out += U"{time: " + NumberText(beats) + U"/4}\n";
    if (song.Tempo > 0) out += U"{tempo: " + NumberText(song.Tempo) + U"}\n";
    bool inGrid = false;
    for (const ChartPart& part : SplitChart(song.SongText)) {
      if (part.isChart != inGrid) {
        out += inGrid ? U"{end_of_grid}\n" : U"{start_of_grid}\n";
        inGrid = part.isChart;
      }
      if (part.isChart) {
        if (!part.measures.empty()) out += GridLine(part.measures, beats) + U"\n";
      } else {
        // A line starting with "{" or "#" would read back as a directive or a remark.
        const bool guard = !part.text.empty() && (part.text[0] == U'{' || part.text[0] == U'#');
        out += (guard ? U" " : U"") + part.text + U"\n";
      }
    }
    if (inGrid) out += U"{end_of_grid}\n";
  }

 private:
  ChordTypeTable types_;
};

}  // namespace

Text ChordProText(const std::vector<SongRecord>& songs) {
  Writer writer;
  Text out;
  for (size_t i = 0; i < songs.size(); ++i) {
    if (i > 0) out += U"\n{new_song}\n";
    writer.Song(songs[i], out);
  }
  return out;
}

std::vector<SongRecord> LiveSongs(const SongCollection& songs) {
  std::vector<SongRecord> live;
  for (int i = 1; i <= songs.SongCount && i < static_cast<int>(songs.Songs.size()); ++i) {
    if (!songs.Songs[static_cast<size_t>(i)].Deleted)
      live.push_back(songs.Songs[static_cast<size_t>(i)]);
  }
  return live;
}

}  // namespace vamplet
