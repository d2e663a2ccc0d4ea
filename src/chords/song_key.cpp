// The key a song is in: its key mark or its first chord.
#include "chords/song_key.h"

#include "chords/chart_measures.h"
#include "chords/note_reader.h"

namespace vamplet {

std::optional<Key> KeyMark(const Text& info) {
  const Text text = TrimSpaces(info);
  if (text.size() < 4 || UpperAscii(text.substr(0, 3)) != U"KEY") return std::nullopt;
  size_t at = 3;
  // The fourth character must part "Key" from the tonic, so "KeyEb" or "Keys" is no mark.
  if (text[at] != U' ' && text[at] != U':') return std::nullopt;
  while (at < text.size() && (text[at] == U' ' || text[at] == U':')) ++at;
  const Note tonic = ReadNote(text, at, NoteSpelling::Chart);
  if (tonic.pitch < 0) return std::nullopt;
  const Text rest = UpperAscii(TrimSpaces(text.substr(at + tonic.length)));
  // On the upper-cased rest, "-" or an "M" not starting "MAJ" means minor: "m", "min" and "minor"
  // count, "maj7" does not.
  const bool minor =
      rest.starts_with(U"-") || (rest.starts_with(U"M") && !rest.starts_with(U"MAJ"));
  return Key{tonic.pitch, minor};
}

Key SongKey(const Text& info, const Text& chart) {
  // Built once, on the first call, and shared by every later one.
  static const ChordTypeTable kTypes;
  if (const std::optional<Key> mark = KeyMark(info)) return *mark;
  std::optional<Key> first;
  ReadEveryMeasure(chart, false, [&](const Measure& measure) {
    for (const SpelledChord& chord : measure.chords) {
      // Once a key is set every later chord passes, and a chord with no root (-1) never sets it.
      if (first || chord.root < 0) continue;
      first = Key{chord.root, kTypes.ChordTypes[static_cast<size_t>(chord.type)].Minor};
    }
  });
  return first.value_or(Key{});
}

}  // namespace vamplet
