// The one table between MusicXML's harmony kinds and the chord suffixes of chord names.
#include "interchange/musicxml_chords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "chords/chord_types.h"
#include "chords/spelling.h"
#include "interchange/chord_names.h"

namespace vamplet {

namespace {

// A row of kKinds: a MusicXML kind and the suffix written after the root, so "minor-seventh" on D
// reads "Dm7".
struct Kind {
  std::string_view kind;    // MusicXML's kind value
  std::u32string_view suffix;  // as a chord name writes it
};

// Read in both directions: a kind becomes its suffix; a chart type is written as the first
// kind whose suffix maps onto it (see KindOfType).
constexpr Kind kKinds[] = {
    {"major", U""},
    {"minor", U"m"},
    {"augmented", U"aug"},
    {"diminished", U"dim"},
    {"dominant", U"7"},
    {"major-seventh", U"maj7"},
    {"minor-seventh", U"m7"},
    {"diminished-seventh", U"dim7"},
    {"augmented-seventh", U"7#5"},
    {"half-diminished", U"m7b5"},
    {"major-minor", U"mmaj7"},
    {"major-sixth", U"6"},
    {"minor-sixth", U"m6"},
    {"dominant-ninth", U"9"},
    {"major-ninth", U"maj9"},
    {"minor-ninth", U"m9"},
    {"dominant-11th", U"11"},
    {"major-11th", U"maj11"},
    {"minor-11th", U"m11"},
    {"dominant-13th", U"13"},
    {"major-13th", U"maj13"},
    {"minor-13th", U"m13"},
    {"suspended-second", U"sus2"},
    {"suspended-fourth", U"sus4"},
    {"power", U"5"},
};

// The chart types MusicXML has no kind of its own for: a kind and degrees added.
struct Added {
  // Compared in HarmonyXml with the Name of the chord's type in ChordTypeTable.
  std::u32string_view type;  // the chart type's name
  std::string_view kind;
  // Degree and alter become one <degree> element. {"7(b9)", "dominant", 9, -1} writes kind
  // dominant with degree 9 altered by -1.
  int degree;
  int alter;
};
constexpr Added kAdded[] = {
    {U"Maj7(#11)", "major-seventh", 11, 1}, {U"add(9)", "major", 9, 0},
    {U"6(9)", "major-sixth", 9, 0},         {U"madd(9)", "minor", 9, 0},
    {U"mMaj7(9)", "major-minor", 9, 0},     {U"7sus4", "suspended-fourth", 7, 0},
    {U"7b5", "dominant", 5, -1},            {U"7(#11)", "dominant", 11, 1},
    {U"7(b9)", "dominant", 9, -1},          {U"7(b13)", "dominant", 13, -1},
    {U"7(#9)", "dominant", 9, 1},           {U"Maj7aug", "major-seventh", 5, 1},
};

// Rounds to the nearest whole alteration and holds it within -2..2: "1" gives 1, "-0.6" gives -1
// and "3" gives 2. Empty, non-numeric or infinite text gives 0.
int Alter(const std::string& text) {
  if (text.empty()) return 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(value)) return 0;
  return static_cast<int>(std::lround(std::clamp(value, -2.0, 2.0)));
}

Text AlterSigns(int alter) {
  // 2 gives "##", -1 gives "b", and 0 gives an empty text.
  return alter > 0 ? Text(static_cast<size_t>(alter), U'#') : Text(static_cast<size_t>(-alter), U'b');
}

// A note from its step and alteration; double alterations spelt by their pitch.
Text NoteName(const std::string& step, int alter) {
  // Anything but a single letter A to G gives an empty name, which the callers treat as no note.
  if (step.size() != 1 || step[0] < 'A' || step[0] > 'G') return {};
  if (std::abs(alter) <= 1) return Text(1, static_cast<char32_t>(step[0])) + AlterSigns(alter);
  // Pitch classes with C as 0. Adding 12 keeps the sum non-negative down to the lowest alter, -2:
  // B with -2 gives (11-2+12)%12 = 9.
  static constexpr int kPitch[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  return vamplet::NoteName(SpelledNote{static_cast<int16_t>((kPitch[step[0] - 'A'] + alter + 12) % 12), 0});
}

}  // namespace

std::optional<HarmonyName> HarmonyChordName(const XmlElement& harmony) {
  const XmlElement* root = harmony.Child("root");
  // Without a <root>, or with an unreadable step, the harmony names no chord.
  if (!root) return std::nullopt;
  HarmonyName out;
  const Text rootName = NoteName(root->ChildText("root-step"), Alter(root->ChildText("root-alter")));
  if (rootName.empty()) return std::nullopt;
  const XmlElement* kindElement = harmony.Child("kind");
  // A harmony without <kind> is read as major.
  const std::string kind = kindElement ? harmony.ChildText("kind") : "major";
  if (kind == "none") {
    out.none = true;
    return out;
  }
  Text suffix;
  bool known = false;
  // The kinds in kKinds are distinct, so at most one row matches.
  for (const Kind& k : kKinds) {
    if (k.kind == kind) {
      suffix = Text(k.suffix);
      known = true;
    }
  }
  if (!known) {
    // Kept so that the reader can report the kind.
    out.unknownKind = FromUtf8(kind);
    // The kind's own text ("7alt", "m(add4)") may still name a chord.
    suffix = kindElement ? FromUtf8(std::string(kindElement->Attribute("text"))) : Text();
  }
  for (const XmlElement& degree : harmony.children) {
    if (degree.name != "degree") continue;
    const std::string value = degree.ChildText("degree-value");
    const std::string type = degree.ChildText("degree-type");
    const Text alter = AlterSigns(Alter(degree.ChildText("degree-alter")));
    // Only degree values of one or two characters are used; others are passed over.
    if (value.empty() || value.size() > 2) continue;
    // An added degree on a plain major or minor is written with "add": minor with 9 added gives
    // "madd9", and a flat 9 added to major gives "addb9".
    if (type == "add" && (suffix.empty() || suffix == U"m")) {
      suffix += U"add" + alter + FromUtf8(value);
    } else if (type == "subtract") {
      // A subtraction ignores its alteration: a 5 taken out gives "no5".
      suffix += U"no" + FromUtf8(value);
    } else if (type == "add" && value == "7" && (suffix == U"sus4" || suffix == U"sus2")) {
      suffix = U"7" + suffix;  // "C7sus4" is written with the seventh first
    } else {
      // Other degrees follow the suffix with their alteration, in document order: dominant "7"
      // with 9 altered by -1 gives "7b9".
      suffix += alter + FromUtf8(value);
    }
  }
  out.name = rootName + suffix;
  if (const XmlElement* bass = harmony.Child("bass")) {
    const Text bassName = NoteName(bass->ChildText("bass-step"), Alter(bass->ChildText("bass-alter")));
    // The bass is added only when its step is readable: "Bb7b9" with bass D gives "Bb7b9/D".
    if (!bassName.empty()) out.name += U"/" + bassName;
  }
  return out;
}

std::string HarmonyXml(const Text& symbol, const std::string& indent) {
  // A symbol MapChordName cannot read gives an empty text.
  const std::optional<MappedChord> chord = MapChordName(symbol);
  if (!chord) return {};
  static const ChordTypeTable types;
  const Text typeName = types.ChordTypes[chord->type].Name;
  std::string kind;
  std::string degree;
  // A chart type listed in kAdded takes its kind and degree from that table, and kKinds is then
  // not searched.
  for (const Added& added : kAdded) {
    if (added.type != typeName) continue;
    kind = added.kind;
    if (added.degree > 0) {
      degree = indent + "  <degree><degree-value>" + std::to_string(added.degree) +
               "</degree-value><degree-alter>" + std::to_string(added.alter) +
               "</degree-alter><degree-type>" + (added.degree == 5 || added.degree == 3 ? "alter" : "add") +
               "</degree-type></degree>\n";
    }
  }
  if (kind.empty()) {
    // Otherwise the first kind is used whose suffix, placed after C, maps exactly onto the same
    // type; "C" plus "" tests major.
    for (const Kind& k : kKinds) {
      const std::optional<MappedChord> mapped = MapChordName(U"C" + Text(k.suffix));
      if (mapped && mapped->Exact() && mapped->type == chord->type) {
        kind = k.kind;
        break;
      }
    }
  }
  // The step is the spelled name's first character. A second character "#" writes alter 1, and any
  // other second character writes -1.
  const auto step = [](int16_t pitch, int8_t accidental, const char* element) {
    const std::string name = ToUtf8(vamplet::NoteName(SpelledNote{pitch, accidental}));
    std::string xml = "<" + std::string(element) + "-step>" + name.substr(0, 1) + "</" + element + "-step>";
    if (name.size() > 1)
      xml += "<" + std::string(element) + "-alter>" + (name[1] == '#' ? "1" : "-1") + "</" + element + "-alter>";
    return xml;
  };
  // A type with no kind of its own ("1+8") is named by its text.
  const std::string kindXml =
      kind.empty() ? "<kind text=\"" + ToUtf8(typeName) + "\">other</kind>" : "<kind>" + kind + "</kind>";
  // The elements follow in the order root, kind, bass, degree, as MusicXML's harmony lays them
  // out.
  std::string xml = indent + "<harmony>\n" + indent + "  <root>" +
                    step(chord->root, chord->accidental, "root") + "</root>\n" + indent + "  " +
                    kindXml + "\n";
  if (chord->bass >= 0)
    xml += indent + "  <bass>" + step(chord->bass, chord->bassAccidental, "bass") + "</bass>\n";
  xml += degree + indent + "</harmony>\n";
  return xml;
}

}  // namespace vamplet
