// The grid line reader: bar tokens, cells and repeat expansion.
#include "interchange/grid_line.h"

#include <algorithm>
#include <optional>

#include "interchange/chord_names.h"
#include "interchange/lyric_chords.h"

namespace vamplet {

namespace {

constexpr int kMostRepeats = 16;

bool IsBarToken(const Text& word) {
  return !word.empty() && word.find(U'|') != Text::npos &&
         word.find_first_not_of(U"|:.0123456789x>") == Text::npos;
}

// "x3" or "3x": how many times the repeated part is played.
int RepeatCount(const Text& word) {
  Text digits;
  for (char32_t c : word) {
    if (c >= U'0' && c <= U'9')
      digits += c;
    else if (c != U'x' && c != U'X')
      return 0;
  }
  if (digits.empty() || digits.size() > 3) return 0;
  int n = 0;
  for (char32_t c : digits) n = n * 10 + static_cast<int>(c - U'0');
  return std::clamp(n, 1, kMostRepeats);
}

// Bars written against their cells ("|C . G .|Am") stand apart, so they read as bars.
Text SpacedBars(const Text& line) {
  Text out;
  bool inBraces = false;
  for (size_t i = 0; i < line.size();) {
    const char32_t c = line[i];
    if (c == U'{') inBraces = true;
    if (c == U'}') inBraces = false;
    size_t end = i;
    while (!inBraces && end < line.size() && (line[end] == U'|' || line[end] == U':')) ++end;
    const Text run = line.substr(i, end - i);
    if (run.find(U'|') == Text::npos) {
      out += c;
      ++i;
      continue;
    }
    // "|." is the final bar; a dot after a space is a cell.
    if (end < line.size() && line[end] == U'.' &&
        (end + 1 == line.size() || line[end + 1] == U' ')) {
      ++end;
    }
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about U" " + a text.
    out.append(U" ").append(line, i, end - i).append(U" ");
    i = end;
  }
  return out;
}

std::vector<Text> GridWords(const Text& spaced) { return SpaceSeparated(SpacedBars(spaced), true); }

// "C~G": the chart symbols joined by "~", or nothing when a part is no chord name.
std::optional<Text> SharedCell(const Text& word, int transpose, std::vector<Text>& report) {
  Text cell;
  size_t from = 0;
  for (size_t tilde = word.find(U'~');; tilde = word.find(U'~', from)) {
    const Text part = word.substr(from, tilde == Text::npos ? Text::npos : tilde - from);
    if (!cell.empty() || from > 0) cell += U'~';
    if (part != U"." && part != U"/" && !part.empty()) {
      const std::optional<MappedChord> chord = MapChordName(part, transpose);
      if (!chord) return std::nullopt;
      NoteApproximation(part, *chord, report);
      cell += chord->symbol;
    }
    if (tilde == Text::npos) break;
    from = tilde + 1;
  }
  return cell;
}

}  // namespace

Text ReadGridLine(const Text& line, SongBuilder& song, GridState& state) {
  std::vector<Text>& report = song.Approximations();
  const std::vector<Text> words = GridWords(line);
  size_t lastBar = words.size();
  for (size_t w = words.size(); w-- > 0;) {
    if (IsBarToken(words[w])) {
      lastBar = w;
      break;
    }
  }
  const int beats = song.song.Beats;
  std::vector<ChartMeasure> measures;
  std::vector<Text> cells;
  std::optional<ChartMeasure> copied;    // this measure repeats one before it ("%", "%%")
  std::optional<ChartMeasure> pairRest;  // the measure a "%%" repeats in the next measure
  bool pairArmed = false;
  Text brace;
  Text label;
  Text remark;
  bool open = false;  // a bar has been seen, so cells belong to a measure

  auto total = [&] { return song.MeasureCount() + measures.size(); };
  auto at = [&](size_t index) -> ChartMeasure {
    const size_t written = song.MeasureCount();
    return index < written ? song.Measures()[index] : measures[index - written];
  };
  auto closeMeasure = [&] {
    if (pairArmed && cells.empty() && !copied) copied = pairRest;
    if (pairArmed) pairRest.reset();
    pairArmed = pairRest.has_value();
    if (cells.empty() && !copied && brace.empty()) return;
    ChartMeasure measure = copied ? *copied : PlaceCells(cells, beats);
    measure.brace = brace;
    measures.push_back(measure);
    cells.clear();
    brace.clear();
    copied.reset();
  };
  // The part since the last "|:" (or the start) is played `times` times in all.
  auto replay = [&](int times) {
    std::vector<ChartMeasure> part;
    for (size_t i = std::min(state.repeatStart, total()); i < total(); ++i) part.push_back(at(i));
    for (int t = 1; t < times && total() <= kMostImportedMeasures; ++t) {
      measures.insert(measures.end(), part.begin(), part.end());
    }
    state.repeatStart = total();
  };

  for (size_t w = 0; w < words.size() && total() <= kMostImportedMeasures; ++w) {
    const Text& word = words[w];
    if (IsBarToken(word)) {
      if (open) closeMeasure();
      open = true;
      const size_t bar = word.find(U'|');
      if (word.find(U':') < bar) {
        int times = RepeatCount(word.substr(word.find_last_of(U"|:") + 1));
        if (times == 0 && w + 1 < words.size()) {
          times = RepeatCount(words[w + 1]);
          if (times > 0) ++w;
        }
        replay(times == 0 ? 2 : times);
      }
      if (word.find(U':', bar) != Text::npos) state.repeatStart = total();
      continue;
    }
    if (word.size() >= 2 && word.front() == U'{' && word.back() == U'}') {
      if (!brace.empty()) brace += U' ';
      brace += BraceSafeText(word.substr(1, word.size() - 2));
      continue;
    }
    if (!open || w > lastBar) {
      // The left margin labels the line; the right one remarks on its last measure.
      if (!open) {
        label += (label.empty() ? U"" : U" ") + word;
      } else {
        remark += (remark.empty() ? U"" : U" ") + word;
      }
      continue;
    }
    if (word == U"." || word == U"/") {
      cells.push_back(Text());
    } else if (word == U"%") {
      if (total() >= 1) copied = at(total() - 1);
    } else if (word == U"%%") {
      if (total() >= 2) {
        copied = at(total() - 2);
        pairRest = at(total() - 1);
      }
    } else if (word.find(U'~') != Text::npos) {
      const std::optional<Text> cell = SharedCell(word, state.transpose, report);
      cells.push_back(cell.value_or(Text()));
      if (!cell) brace += (brace.empty() ? U"" : U" ") + BraceSafeText(word);
    } else if (const std::optional<MappedChord> chord = MapChordName(word, state.transpose)) {
      NoteApproximation(word, *chord, report);
      cells.push_back(chord->symbol);
    } else {
      // "N.C." and other words in a cell are for the player to read.
      if (!brace.empty()) brace += U' ';
      brace += BraceSafeText(word);
      cells.push_back(Text());
    }
  }
  if (total() > kMostImportedMeasures) {
    return U"makes the song longer than " + NumberText(kMostImportedMeasures) +
           U" measures with its repeats; shorten it and import again.";
  }
  // Words after the last bar are a remark on the line.
  if (!cells.empty() || copied) closeMeasure();
  if (!brace.empty() && !measures.empty()) {
    measures.back().brace += (measures.back().brace.empty() ? U"" : U" ") + brace;
  }
  // A remark asking for nothing (an F in brace text asks for fills) stays on its measure.
  const Text safeRemark = BraceSafeText(remark);
  const bool remarkInBraces = UpperAscii(safeRemark).find(U'F') == Text::npos && !measures.empty();
  if (remarkInBraces && !safeRemark.empty()) {
    measures.back().brace += (measures.back().brace.empty() ? U"" : U" ") + safeRemark;
  }
  if (!label.empty()) song.AddMark(label);
  song.AddChartLine(measures);
  if (!remarkInBraces && !safeRemark.empty()) song.AddTextLine(safeRemark);
  return {};
}

}  // namespace vamplet
