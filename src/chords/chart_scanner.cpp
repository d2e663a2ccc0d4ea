// The chart scanner: chart lines, measures, beats, brace text and chord symbols.
#include "chords/chart_scanner.h"

#include <limits>

namespace vamplet {

namespace {

// Moves `pos` (1-based, last consumed) to the dot of the next chart line, or to the end.
void SkipToChartLine(const Text& text, int32_t& pos) {
  const int32_t size = static_cast<int32_t>(text.size());
  while (pos < size) {
    ++pos;
    if (text[pos - 1] == U'.' && (pos == 1 || text[pos - 2] == U'\n')) return;
  }
}

// The pitch class of a root letter, or -1.
int16_t LetterPitch(char32_t upper) {
  switch (upper) {
    case U'C': return 0;
    case U'D': return 2;
    case U'E': return 4;
    case U'F': return 5;
    case U'G': return 7;
    case U'A': return 9;
    case U'B': return 11;
    default: return -1;
  }
}

}  // namespace

ChartScanner::ChartScanner(ChartView& view, const ChordTypeTable& types)
    : view_(view), types_(types) {
  BeatRoot.fill(-1);
  BeatBass.fill(-1);
}

void ChartScanner::NextChartLine() {
  if (TextPos < 0) TextPos = 0;
  SkipToChartLine(view_.ChartText(), TextPos);
}

void ChartScanner::ReadMeasure() {
  const Text& text = view_.ChartText();
  const int32_t size = static_cast<int32_t>(text.size());
  if (TextPos < 0) TextPos = 0;

  MeasureStart = TextPos;
  MeasureEnd = 0;
  MeasureText.clear();
  // Saturates rather than wrapping: a wrap to 0 would end a very long chart early.
  if (MeasuresRead < std::numeric_limits<int16_t>::max()) ++MeasuresRead;

  while (TextPos < size && MeasureEnd == 0) {
    ++TextPos;
    const char32_t c = text[TextPos - 1];
    if (c == U'|') {
      MeasureEnd = TextPos;
    } else if (c == U'\r') {
      // What stood after the line's last bar is kept and continues on the next chart line.
      SkipToChartLine(text, TextPos);
      MeasureStart = TextPos;
    } else {
      MeasureText.push_back(c);
    }
  }

  BeatRoot.fill(-1);
  BeatType.fill(0);
  BeatAccidental.fill(0);
  BeatBass.fill(-1);
  BeatBassAccidental.fill(0);
  for (UnknownType& unknown : BeatUnknownType) unknown.symbol.clear();
  BraceText.clear();
  if (MeasureEnd == 0) {
    MeasuresRead = 0;
    return;
  }

  if (!SeekMode) {
    view_.FocusChart();
    view_.SelectChart(MeasureStart, static_cast<int32_t>(MeasureText.size()));
  }

  int beat = 1;
  Text beatText;
  bool inBraces = false;
  const size_t n = MeasureText.size();
  for (size_t i = 0; i < n; ++i) {
    const char32_t c = MeasureText[i];
    if (c == U'{') {
      ParseChord(beatText, beat);
      inBraces = true;
    } else if (c == U'}') {
      inBraces = false;
    } else if (c == U',') {
      ParseChord(beatText, beat);
      ++beat;
    } else if (inBraces) {
      BraceText.push_back(c);
    } else {
      beatText.push_back(c);
    }
    if (i == n - 1) ParseChord(beatText, beat);
  }
}

void ChartScanner::NoteUnknownType(const Text& symbol, size_t rootLength, int beat) {
  // The suffix as written: after the root, up to the slash of a slash chord being read.
  const Text written = symbol.substr(rootLength);
  const size_t slash = ReadSlashChords ? written.find(U'/') : Text::npos;
  const Text type = TrimSpaces(written.substr(0, slash));
  UnknownType& unknown = BeatUnknownType[beat - 1];
  unknown.symbol = symbol;
  unknown.typeStart = rootLength + written.find(type);
  unknown.typeLength = type.size();
}

void ChartScanner::ParseChord(Text& text, int beat) {
  text = TrimSpaces(text);
  if (text.empty()) return;
  if (beat < 1 || beat > kMaxBeats) {
    text.clear();
    return;
  }

  int16_t& root = BeatRoot[beat - 1];
  if (const int16_t letter = LetterPitch(UpperAscii(text[0])); letter >= 0) root = letter;

  Text suffix;
  if (text.size() > 1) {
    const char32_t second = UpperAscii(text[1]);
    // The accidental acts on whatever the beat holds, so "H#" and "Hb" still yield a root.
    if (second == U'#') {
      root = root + 1 > 11 ? 0 : root + 1;
      BeatAccidental[beat - 1] = 1;
    } else if (second == U'B') {
      root = root - 1 < 0 ? 11 : root - 1;
      BeatAccidental[beat - 1] = -1;
    } else {
      suffix.push_back(second);
    }
    suffix += UpperAscii(text.substr(2));
  }

  if (const size_t slash = suffix.find(U'/'); ReadSlashChords && slash != Text::npos) {
    const Text bass = TrimSpaces(suffix.substr(slash + 1));
    suffix.resize(slash);
    const int16_t letter = bass.empty() ? -1 : LetterPitch(bass[0]);
    if (letter >= 0) {
      const int8_t accidental = bass.size() > 1 && bass[1] == U'#'   ? 1
                                : bass.size() > 1 && bass[1] == U'B' ? -1
                                                                     : 0;
      BeatBass[beat - 1] = static_cast<int16_t>((letter + accidental + 12) % 12);
      BeatBassAccidental[beat - 1] = accidental;
    }
  }
  suffix = TrimSpaces(suffix);
  if (!suffix.empty()) {
    bool known = false;
    for (int i = 0; i < kChordTypeCount && !known; ++i) {
      known = UpperAscii(types_.ChordTypes[i].Name) == suffix;
      if (known) BeatType[beat - 1] = static_cast<int16_t>(i);
    }
    if (!known && root >= 0) NoteUnknownType(text, BeatAccidental[beat - 1] != 0 ? 2 : 1, beat);
  }

  text.clear();
  if (root >= 0) {
    LastRoot = root;
    LastType = BeatType[beat - 1];
  }
}

}  // namespace vamplet
