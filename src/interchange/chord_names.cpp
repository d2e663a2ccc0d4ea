// The chord-name alias table and the nearest-type rule for names it does not hold.
#include "interchange/chord_names.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "chords/chord_types.h"
#include "chords/note_reader.h"
#include "chords/spelling.h"
#include "interchange/import_result.h"
#include "interchange/nearest_chord_type.h"

namespace vamplet {

namespace {

// Every spelling of a suffix this program knows, after Canonical() has folded the symbol
// variants (Δ ^ M maj, - m min, ° o dim, ø h, + aug) into one form. The one table of aliases.
struct Alias {
  std::string_view canonical;
  std::u32string_view type;
};
constexpr Alias kAliases[] = {
    {"", U""},
    {"maj", U""},
    {"6", U"6"},
    {"maj6", U"6"},
    {"add6", U"6"},
    {"maj7", U"Maj7"},
    {"7maj", U"Maj7"},
    {"maj7#11", U"Maj7(#11)"},
    {"maj7b5", U"Maj7(#11)"},
    {"add9", U"add(9)"},
    {"add2", U"add(9)"},
    {"maj9", U"Maj7(9)"},
    {"maj79", U"Maj7(9)"},
    {"maj7add9", U"Maj7(9)"},
    {"69", U"6(9)"},
    {"6add9", U"6(9)"},
    {"maj69", U"6(9)"},
    {"aug", U"aug"},
    {"#5", U"aug"},
    {"m", U"m"},
    {"m6", U"m6"},
    {"m7", U"m7"},
    {"m7b5", U"m7b5"},
    {"madd9", U"madd(9)"},
    {"madd2", U"madd(9)"},
    {"m9", U"m7(9)"},
    {"m79", U"m7(9)"},
    {"m7add9", U"m7(9)"},
    {"m11", U"m7(11)"},
    {"m711", U"m7(11)"},
    {"m7add11", U"m7(11)"},
    {"mmaj7", U"mMaj7"},
    {"mmaj", U"mMaj7"},
    {"m#7", U"mMaj7"},
    {"mmaj9", U"mMaj7(9)"},
    {"mmaj79", U"mMaj7(9)"},
    {"dim", U"dim"},
    {"mb5", U"dim"},
    {"dim7", U"dim7"},
    {"7", U"7"},
    {"7sus4", U"7sus4"},
    {"7sus", U"7sus4"},
    {"sus7", U"7sus4"},
    {"sus47", U"7sus4"},
    {"7b5", U"7b5"},
    {"9", U"7(9)"},
    {"79", U"7(9)"},
    {"7add9", U"7(9)"},
    {"7#11", U"7(#11)"},
    {"13", U"7(13)"},
    {"713", U"7(13)"},
    {"7b9", U"7(b9)"},
    {"7b13", U"7(b13)"},
    {"7#9", U"7(#9)"},
    {"7alt", U"7(#9)"},
    {"maj7#5", U"Maj7aug"},
    {"maj7aug", U"Maj7aug"},
    {"augmaj7", U"Maj7aug"},
    {"7#5", U"7aug"},
    {"aug7", U"7aug"},
    {"7aug", U"7aug"},
    {"5", U"1+5"},
    {"sus4", U"sus4"},
    {"sus", U"sus4"},
    {"4", U"sus4"},
    {"sus2", U"1+2+5"},
    {"2", U"1+2+5"},
};

const ChordTypeTable& Types() {
  static const ChordTypeTable table;
  return table;
}

int TypeIndex(std::u32string_view name) {
  for (int i = 0; i < kChordTypeCount; ++i) {
    if (Types().ChordTypes[i].Name == name) return i;
  }
  return -1;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool StartsWith(const Text& s, size_t pos, std::u32string_view word) {
  if (pos + word.size() > s.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char32_t c = s[pos + i];
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    if (c != word[i]) return false;
  }
  return true;
}

// One spelling per meaning, lower case ASCII; characters outside the chord vocabulary stay
// and make the lookup fail, which sends the name to the nearest-type rule.
std::string Canonical(const Text& suffix) {
  std::string out;
  for (size_t i = 0; i < suffix.size(); ++i) {
    const char32_t c = suffix[i];
    const bool last = i + 1 == suffix.size();
    const char32_t next = last ? 0 : suffix[i + 1];
    if (c == U' ' || c == U'(' || c == U')') continue;
    if (c == U'Δ' || c == U'∆' || c == U'^') {
      out += "maj";
    } else if (c == U'ø' || c == U'Ø' || (c == U'h' && out.empty())) {
      out += "m7b5";
      if (next == U'7') ++i;
    } else if (c == U'°' || c == U'º' || (c == U'o' && out.empty())) {
      out += "dim";
    } else if (c == U'-') {
      out += out.empty() ? "m" : "b";
    } else if (c == U'+') {
      out += (IsDigit(next) && !out.empty()) ? "#" : "aug";
    } else if (c == U'♯') {
      out += '#';
    } else if (c == U'♭') {
      out += 'b';
    } else if (c == U'M' || c == U'm') {
      if (StartsWith(suffix, i, U"major")) {
        out += "maj";
        i += 4;
      } else if (StartsWith(suffix, i, U"maj")) {
        out += "maj";
        i += 2;
      } else if (StartsWith(suffix, i, U"min")) {
        out += "m";
        i += 2;
      } else if (StartsWith(suffix, i, U"ma") && i + 2 < suffix.size() && IsDigit(suffix[i + 2])) {
        out += "maj";
        i += 1;
      } else if (StartsWith(suffix, i, U"mi")) {
        out += "m";
        i += 1;
      } else {
        out += c == U'M' ? "maj" : "m";
      }
    } else if (c < 0x80) {
      out += static_cast<char>(c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c);
    } else {
      out += '?';
    }
  }
  return out;
}

Text SymbolOf(const MappedChord& chord) {
  Text symbol = NoteName({chord.root, chord.accidental}) + Types().ChordTypes[chord.type].Name;
  if (chord.bass >= 0) symbol += U"/" + NoteName({chord.bass, chord.bassAccidental});
  return symbol;
}

}  // namespace

std::optional<MappedChord> MapChordName(const Text& raw, int transpose) {
  const Text name = TrimSpaces(raw);
  const Note root = ReadNote(name, 0, NoteSpelling::Imported);
  if (root.pitch < 0) return std::nullopt;
  MappedChord chord;
  chord.root = root.pitch;
  chord.accidental = root.accidental;

  Text suffix = name.substr(root.length);
  // "6/9" is a chord of its own; any other slash names a bass note.
  const size_t slash = suffix.find(U'/');
  if (slash != Text::npos) {
    const bool sixNine = slash > 0 && suffix[slash - 1] == U'6' && slash + 1 < suffix.size() &&
                         suffix[slash + 1] == U'9';
    if (sixNine) {
      suffix.erase(slash, 1);
    } else {
      const Note bass = ReadNote(TrimSpaces(suffix.substr(slash + 1)), 0, NoteSpelling::Imported);
      if (bass.pitch >= 0 && bass.pitch != chord.root) {
        chord.bass = bass.pitch;
        chord.bassAccidental = bass.accidental;
      }
      suffix.resize(slash);
    }
  }

  int type = TypeIndex(suffix);
  if (type < 0) {
    const std::string canonical = Canonical(suffix);
    for (const Alias& alias : kAliases) {
      if (alias.canonical == canonical) {
        type = TypeIndex(alias.type);
        break;
      }
    }
    if (type < 0) {
      type = NearestChordType(canonical);
      chord.nearest = true;
    }
  }
  chord.type = static_cast<int16_t>(type);
  chord.symbol = SymbolOf(chord);
  return TransposedChord(chord, transpose);
}

MappedChord TransposedChord(const MappedChord& chord, int semitones) {
  semitones %= 12;
  if (semitones == 0) return chord;
  const Accidentals blackKeys = semitones > 0 ? Accidentals::Sharps : Accidentals::Flats;
  const SpelledNote root = Transposed({chord.root, chord.accidental}, semitones, blackKeys);
  const SpelledNote bass = Transposed({chord.bass, chord.bassAccidental}, semitones, blackKeys);
  MappedChord moved = chord;
  moved.root = root.pitch;
  moved.accidental = root.accidental;
  moved.bass = bass.pitch;
  moved.bassAccidental = bass.accidental;
  moved.symbol = SymbolOf(moved);
  return moved;
}

Text ApproximationNote(const Text& written, const MappedChord& chord) {
  // Outside the chord mode Exact a chart reads a slash chord as a major chord of its root.
  const bool slashReadAsMajor = chord.bass >= 0 && chord.type != 0;
  if (chord.Exact() && !slashReadAsMajor) return {};
  Text note = TrimSpaces(written) + U" is played as ";
  if (!chord.Exact()) note += chord.symbol + (slashReadAsMajor ? U", and as " : U"");
  if (slashReadAsMajor) {
    note +=
        NoteName({chord.root, chord.accidental}) + U" outside the chord mode Exact (chord message)";
  }
  return note;
}

void NoteApproximation(const Text& written, const MappedChord& chord, std::vector<Text>& report) {
  AddOnce(report, ApproximationNote(written, chord));
}

}  // namespace vamplet
