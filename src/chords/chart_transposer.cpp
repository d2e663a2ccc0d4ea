// Transposition: the rewrite of a chart's chord symbols.
#include "chords/chart_transposer.h"

#include <optional>

#include "chords/note_reader.h"

namespace vamplet {

namespace {

bool IsLower(char32_t c) { return c >= U'a' && c <= U'z'; }

// The name of `pitch` in the chosen accidentals, its letter in the case of `letter`.
Text NoteName(int16_t pitch, Accidentals accidentals, char32_t letter) {
  Text name = PitchName(pitch, accidentals);
  if (IsLower(letter)) name[0] = name[0] - U'A' + U'a';
  return name;
}

bool IsKnownType(const Text& suffix, const ChordTypeTable& types) {
  return suffix.empty() || types.TypeNamed(suffix) >= 0;
}

// The rewritten chord, or nothing when `symbol` (trimmed) is no chord.
std::optional<Text> TransposeSymbol(const Text& symbol, int semitones, Accidentals accidentals,
                                    const ChordTypeTable& types) {
  const Note root = ReadNote(symbol, 0, NoteSpelling::Chart);
  if (root.pitch < 0) return std::nullopt;
  Text rest = symbol.substr(root.length);
  Text bass;
  if (const size_t slash = rest.find(U'/'); slash != Text::npos) {
    const Text after = rest.substr(slash + 1);
    const Note note = ReadNote(after, 0, NoteSpelling::Chart);
    if (note.pitch < 0 || note.length != after.size()) return std::nullopt;
    bass = U"/" + NoteName(ShiftRoot(note.pitch, semitones), accidentals, after[0]);
    rest.resize(slash);
  }
  if (!IsKnownType(rest, types)) return std::nullopt;
  return NoteName(ShiftRoot(root.pitch, semitones), accidentals, symbol[0]) + rest + bass;
}

// Only spaces, as the scanner trims a beat: a tab before a chord makes it no chord there.
bool IsSpace(char32_t c) { return c == U' '; }

}  // namespace

std::vector<ChordEdit> TransposeChartEdits(const Text& chart, int semitones,
                                           Accidentals accidentals, const ChordTypeTable& types) {
  std::vector<ChordEdit> edits;
  const size_t size = chart.size();
  size_t lineStart = 0;
  while (lineStart < size) {
    size_t lineEnd = chart.find_first_of(U"\r\n", lineStart);
    if (lineEnd == Text::npos) lineEnd = size;
    if (chart[lineStart] == U'.') {
      bool inBraces = false;
      size_t token = lineStart + 1;
      // Every beat's text ends at a separator; the line's end closes the last one.
      for (size_t i = lineStart + 1; i <= lineEnd; ++i) {
        const char32_t c = i < lineEnd ? chart[i] : U'|';
        if (inBraces) {
          if (c == U'}') {
            inBraces = false;
            token = i + 1;
          }
          continue;
        }
        if (c != U',' && c != U'|' && c != U'{' && c != U'}') continue;
        size_t from = token;
        size_t to = i;
        while (from < to && IsSpace(chart[from])) ++from;
        while (to > from && IsSpace(chart[to - 1])) --to;
        if (from < to) {
          const Text symbol = chart.substr(from, to - from);
          if (auto moved = TransposeSymbol(symbol, semitones, accidentals, types);
              moved && *moved != symbol) {
            edits.push_back(
                {static_cast<int32_t>(from), static_cast<int32_t>(to - from), std::move(*moved)});
          }
        }
        inBraces = c == U'{';
        token = i + 1;
      }
    }
    lineStart = chart.find(U'\n', lineEnd);
    lineStart = lineStart == Text::npos ? size : lineStart + 1;
  }
  return edits;
}

Text ApplyChordEdits(const Text& chart, const std::vector<ChordEdit>& edits) {
  Text out;
  size_t copied = 0;
  for (const ChordEdit& edit : edits) {
    out.append(chart, copied, static_cast<size_t>(edit.start) - copied);
    out += edit.text;
    copied = static_cast<size_t>(edit.start + edit.length);
  }
  out.append(chart, copied, Text::npos);
  return out;
}

}  // namespace vamplet
