// Reading chords out of lyric lines and chord lines.
#include "interchange/lyric_chords.h"

#include <algorithm>

#include "interchange/chord_names.h"

namespace vamplet {

namespace {

// Compares in upper case, so "n.c.", "Nc" and "n/c" count as well; any other spelling does not.
bool IsNoChord(const Text& word) {
  const Text upper = UpperAscii(word);
  return upper == U"N.C." || upper == U"NC" || upper == U"N.C" || upper == U"N/C";
}

// "[G/B]", and "[(E)]", an optional chord, which is played.
std::optional<MappedChord> ChordIn(const Text& inside, int transpose) {
  // The parentheses come off only when they hold at least one character: "(E)" becomes "E", while
  // "()" is passed to MapChordName whole.
  Text name = TrimSpaces(inside);
  if (name.size() > 2 && name[0] == U'(' && name.back() == U')') {
    name = name.substr(1, name.size() - 2);
  }
  // An empty name gives no chord. So does a name starting with "*", which ReadInlineChords reads
  // as an annotation.
  if (name.empty() || name[0] == U'*') return std::nullopt;
  return MapChordName(name, transpose);
}

// Chords side by side share a measure, one a beat, until it is full.
void StartMeasureUnlessShared(std::vector<std::vector<Text>>& groups, bool adjacent, int beats) {
  // A new group begins when no group exists yet, when something other than a chord came since the
  // last one, or when the last group already holds `beats` cells. With 4 beats, "[A][B][C][D][E]"
  // gives {A,B,C,D} and {E}.
  if (!adjacent || groups.empty() || static_cast<int>(groups.back().size()) >= beats) {
    groups.emplace_back();
  }
}

}  // namespace

std::vector<Text> SpaceSeparated(const Text& line, bool keepBraces) {
  std::vector<Text> words;
  Text word;
  bool inBraces = false;
  for (char32_t c : line) {
    // The brace is tested before the space, so "{a b} C" gives the words "{a b}" and "C"; the
    // braces stay in the word.
    if (keepBraces && c == U'{') inBraces = true;
    if (keepBraces && c == U'}') inBraces = false;
    if ((c == U' ' || c == U'\t') && !inBraces) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

LyricChords ReadInlineChords(const Text& line, int beats, int transpose, size_t room,
                             std::vector<Text>& approximations) {
  LyricChords read;
  const Text trimmed = TrimSpaces(line);
  // Only a line that is a single bracket pair, with one "[", can be a mark; "[G]" alone falls
  // through and is read as a chord.
  if (trimmed.size() > 2 && trimmed[0] == U'[' && trimmed.back() == U']' &&
      std::count(trimmed.begin(), trimmed.end(), U'[') == 1) {
    const Text inside = trimmed.substr(1, trimmed.size() - 2);
    // "[*Rit.]" gives the mark "Rit.", and "[Chorus]" gives "Chorus" because it is neither a chord
    // nor a no chord.
    if (!inside.empty() &&
        (inside[0] == U'*' || (!ChordIn(inside, transpose) && !IsNoChord(inside)))) {
      read.mark = inside[0] == U'*' ? inside.substr(1) : inside;
      return read;
    }
  }
  std::vector<std::vector<Text>> groups;  // the cells of each measure
  std::vector<bool> noChord;              // the measure holds an "N.C."
  bool adjacent = false;                  // nothing since the last chord's "]"
  // The next "]", found once for all the "[" before it, keeps the reading linear.
  size_t nextClose = line.find(U']');
  size_t i = 0;
  // Reading stops once more than `room` groups have been started; the rest of the line, its lyrics
  // included, is not read.
  while (i < line.size() && groups.size() <= room) {
    // The search for the next "]" runs again only once it has been passed, so the line is scanned
    // for each "]" once.
    if (nextClose != Text::npos && nextClose < i) nextClose = line.find(U']', i);
    // A "[" with no "]" after it is kept as a lyric character and does not end adjacency.
    const size_t close = line[i] == U'[' ? nextClose : Text::npos;
    if (close == Text::npos) {
      read.lyrics += line[i];
      if (line[i] != U'[') adjacent = false;
      ++i;
      continue;
    }
    const Text inside = line.substr(i + 1, close - i - 1);
    i = close + 1;
    if (const std::optional<MappedChord> chord = ChordIn(inside, transpose)) {
      NoteApproximation(inside, *chord, approximations);
      StartMeasureUnlessShared(groups, adjacent, beats);
      groups.back().push_back(chord->symbol);
      adjacent = true;
    } else if (IsNoChord(inside)) {
      StartMeasureUnlessShared(groups, adjacent, beats);
      groups.back().push_back(Text());
      // noChord only grows as far as the current group; groups after it stay unset until the
      // resize below.
      noChord.resize(groups.size());
      noChord.back() = true;
      adjacent = true;
    } else {
      // An annotation ([*Rit.]) or a section name is for the player to read.
      read.lyrics += inside.empty() || inside[0] != U'*' ? inside : inside.substr(1);
    }
  }
  // Groups after the last no chord get false here, so noChord[g] is valid for every g.
  noChord.resize(groups.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    read.measures.push_back(PlaceCells(groups[g], beats));
    if (noChord[g]) read.measures.back().brace = U"N.C.";
  }
  return read;
}

bool IsChordLine(const Text& line) {
  bool anyChord = false;
  // Bar marks, "/", "%", "-" and no chords are allowed. Any other word must map exactly, not to a
  // nearest type, or the line is lyrics. An empty line, or one of bars only, is no chord line.
  for (const Text& word : SpaceSeparated(line)) {
    if (word == U"|" || word == U"||" || word == U"/" || word == U"%" || word == U"-") continue;
    if (IsNoChord(word)) continue;
    const std::optional<MappedChord> chord = MapChordName(word);
    if (!chord || chord->nearest) return false;
    anyChord = true;
  }
  return anyChord;
}

std::vector<ChartMeasure> ReadChordLine(const Text& line, int beats, int transpose,
                                        std::vector<Text>& approximations) {
  const std::vector<Text> words = SpaceSeparated(line);
  // A single "|" anywhere puts the whole line in bar mode; "||" alone does not.
  const bool bars = std::find(words.begin(), words.end(), U"|") != words.end();
  std::vector<ChartMeasure> measures;
  std::vector<Text> cells;
  // Closes the pending cells as one measure. An empty list adds nothing, so two bars in a row make
  // no empty measure.
  auto close = [&] {
    if (!cells.empty()) measures.push_back(PlaceCells(cells, beats));
    cells.clear();
  };
  for (const Text& word : words) {
    if (word == U"|" || word == U"||") {
      close();
    } else if (word == U"/" || word == U"-" || IsNoChord(word)) {
      // Without bars every chord is a measure, and a slash only stretches the chord before.
      if (bars) cells.push_back(Text());
    } else if (word == U"%") {
      // "%" copies the last closed measure and is ignored before any. "| G / C | % |" in 4 beats
      // gives G, "", C as one measure, then a copy of it.
      if (!measures.empty()) measures.push_back(measures.back());
    } else if (const std::optional<MappedChord> chord = MapChordName(word, transpose)) {
      NoteApproximation(word, *chord, approximations);
      cells.push_back(chord->symbol);
      if (!bars) close();
    }
  }
  // The last measure needs no closing bar.
  close();
  return measures;
}

}  // namespace vamplet
