// Reading a chart's chord symbol: root, accidental, type, bass and an unknown type.
#include "chords/chord_symbol.h"

#include "chords/note_reader.h"

namespace vamplet {

namespace {

// Where the unknown type stands in `symbol`: after the root, up to the slash of a slash
// chord being read.
UnknownType UnknownTypeIn(const Text& symbol, size_t rootLength, bool slashChords) {
  const Text written = symbol.substr(rootLength);
  const size_t slash = slashChords ? written.find(U'/') : Text::npos;
  const Text type = TrimSpaces(written.substr(0, slash));
  return {symbol, rootLength + written.find(type), type.size()};
}

}  // namespace

ChordReading ReadChordSymbol(const Text& symbol, const ChordTypeTable& types, bool slashChords,
                             const SpelledChord& onto) {
  ChordReading read{onto, {}};
  const Text text = TrimSpaces(symbol);
  if (text.empty()) return read;

  SpelledChord& chord = read.chord;
  const Note root = ReadNote(text, 0, NoteSpelling::Chart);
  const int8_t sign = ReadAccidental(text, 1, NoteSpelling::Chart);
  if (root.pitch >= 0) {
    chord.root = root.pitch;
  } else if (sign > 0) {
    chord.root = chord.root + 1 > 11 ? int16_t{0} : static_cast<int16_t>(chord.root + 1);
  } else if (sign < 0) {
    chord.root = chord.root - 1 < 0 ? int16_t{11} : static_cast<int16_t>(chord.root - 1);
  }
  if (sign != 0) chord.accidental = sign;
  // The first character is the root's place even when it holds no letter.
  Text suffix = UpperAscii(text.substr(sign != 0 ? 2 : 1));

  if (const size_t slash = suffix.find(U'/'); slashChords && slash != Text::npos) {
    const Text bass = TrimSpaces(suffix.substr(slash + 1));
    suffix.resize(slash);
    if (const Note note = ReadNote(bass, 0, NoteSpelling::Chart); note.pitch >= 0) {
      chord.bass = note.pitch;
      chord.bassAccidental = note.accidental;
    }
  }
  suffix = TrimSpaces(suffix);
  if (!suffix.empty()) {
    const int16_t type = types.TypeNamed(suffix);
    if (type >= 0) chord.type = type;
    if (type < 0 && chord.root >= 0)
      read.unknownType = UnknownTypeIn(text, chord.accidental != 0 ? 2 : 1, slashChords);
  }
  // Direction marks before the root hide it from the reading but not from the eye: the whole
  // symbol counts as unknown, so the player learns why it plays nothing.
  if (IsDirectionMark(text[0])) read.unknownType = {text, 0, text.size()};
  return read;
}

}  // namespace vamplet
