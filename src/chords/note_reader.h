// The one reader of note names ("C", "F#", "Bb", "H") in chord symbols, for every reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vamplet {

// A note name read from a symbol: its pitch class, the accidental written after the letter
// (-1 flat, 0 none, +1 sharp) and how many characters it took; pitch -1 and length 0 when
// the symbol holds no note name there.
struct Note {
  int16_t pitch = -1;
  int8_t accidental = 0;
  size_t length = 0;
};

// Which spelling the text follows. The rule:
// - Chart: chart lines are typed by hand and read in any case. A letter A to G in either
//   case is a note ("am" is A minor); "#" after it raises it a semitone, "b" or "B" lowers it
//   ("EB" is E flat, so "BB" is B flat). "H" is no note.
// - Imported: chord names of other formats keep their case. Only the capitals A to G are
//   notes, and "H" is B as German sheets write it; "#" or "♯" raises, "b" or "♭" lowers, and
//   a capital "B" after the letter is no accidental.
// Whatever else stands at the position is no note; a sign with no letter before it reads as
// no note either (ReadAccidental reads a sign on its own).
enum class NoteSpelling { Chart, Imported };

// The note name that starts at `pos` of `text`.
Note ReadNote(std::u32string_view text, size_t pos, NoteSpelling spelling);

// The accidental sign at `pos` of `text` under the same rule: +1, -1, or 0 for none.
int8_t ReadAccidental(std::u32string_view text, size_t pos, NoteSpelling spelling);

}  // namespace vamplet
