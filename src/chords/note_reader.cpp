// Note names read under the chart's or the imports' spelling.
#include "chords/note_reader.h"

namespace vamplet {

namespace {

// The pitch class of a note letter, or -1.
int16_t LetterPitch(char32_t letter, NoteSpelling spelling) {
  // Only Chart spelling folds a lower-case letter to its capital, so "am" reads A; under Imported
  // a lower-case letter reaches the default and is no note.
  if (spelling == NoteSpelling::Chart && letter >= U'a' && letter <= U'z')
    letter = letter - U'a' + U'A';
  switch (letter) {
    case U'C': return 0;
    case U'D': return 2;
    case U'E': return 4;
    case U'F': return 5;
    case U'G': return 7;
    case U'A': return 9;
    case U'B': return 11;
    // "H" is B only in imported names; in a chart it reads as no note.
    case U'H': return spelling == NoteSpelling::Imported ? 11 : -1;
    default: return -1;
  }
}

}  // namespace

int8_t ReadAccidental(std::u32string_view text, size_t pos, NoteSpelling spelling) {
  if (pos >= text.size()) return 0;
  const char32_t sign = text[pos];
  const bool imported = spelling == NoteSpelling::Imported;
  if (sign == U'#' || (imported && sign == U'♯')) return 1;
  // Under Chart a capital B after the letter also flats it, so "EB" gives -1; Imported takes only
  // "b" or "♭" here.
  if (sign == U'b' || (imported ? sign == U'♭' : sign == U'B')) return -1;
  return 0;
}

Note ReadNote(std::u32string_view text, size_t pos, NoteSpelling spelling) {
  Note note;
  if (pos >= text.size()) return note;
  const int16_t letter = LetterPitch(text[pos], spelling);
  if (letter < 0) return note;
  note.accidental = ReadAccidental(text, pos + 1, spelling);
  note.length = note.accidental != 0 ? 2 : 1;
  // The +12 keeps a flatted C positive: "Cb" gives (0 - 1 + 12) % 12 = 11, with length 2.
  note.pitch = static_cast<int16_t>((letter + note.accidental + 12) % 12);
  return note;
}

}  // namespace vamplet
