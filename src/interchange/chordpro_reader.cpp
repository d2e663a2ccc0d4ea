// ChordPro: directives, grids with repeats, chords over lyrics, several songs per file.
#include "interchange/chordpro_reader.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include "interchange/chart_builder.h"
#include "interchange/chart_import.h"
#include "interchange/chord_names.h"
#include "interchange/chordpro_directives.h"
#include "interchange/grid_line.h"
#include "interchange/lyric_chords.h"

namespace vamplet {

namespace {

bool IsOneOf(const Text& name, std::initializer_list<std::u32string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Header directives whose value a %{name} may stand for, with their short forms.
constexpr std::pair<std::u32string_view, std::u32string_view> kMetaNames[] = {{U"t", U"title"},
                                                                              {U"st", U"subtitle"}};

Text LongName(const Text& name) {
  for (const auto& [shortName, longName] : kMetaNames) {
    if (name == shortName) return Text(longName);
  }
  return name;
}

int NumberOf(const Text& text, int lowest, int highest) {
  long n = 0;
  size_t i = 0;
  while (i < text.size() && text[i] == U' ') ++i;
  const size_t start = i;
  while (i < text.size() && text[i] >= U'0' && text[i] <= U'9' && n <= highest) {
    n = n * 10 + (text[i++] - U'0');
  }
  if (i == start || n < lowest || n > highest) return 0;
  return static_cast<int>(n);
}

class ChordProReader {
 public:
  ChordProReader(const Text& name, ChordProFlavour flavour) : name_(name), flavour_(flavour) {
    StartSong();
  }

  ImportResult Read(const Text& text) {
    size_t pos = 0;
    while (pos <= text.size() && result_.error.empty()) {
      size_t end = pos;
      while (end < text.size() && text[end] != U'\r' && text[end] != U'\n') ++end;
      ++lineNumber_;
      Line(text.substr(pos, end - pos));
      if (song_.MeasureCount() > kMostImportedMeasures) {
        Fail(U"makes the song longer than " + NumberText(kMostImportedMeasures) +
             U" measures; split it into several songs and import again.");
      }
      if (end >= text.size()) break;
      pos = end + ((text[end] == U'\r' && end + 1 < text.size() && text[end + 1] == U'\n') ? 2 : 1);
    }
    if (result_.error.empty()) FinishSong();
    if (result_.error.empty() && result_.songs.empty()) {
      result_.error = U"\"" + name_ + U"\" holds no song to import: there is no title and no " +
                      U"chord in it.";
    }
    if (!result_.error.empty()) {
      result_.songs.clear();
      result_.report.clear();
      result_.skipped.clear();
    }
    return result_;
  }

 private:
  void Fail(const Text& what) {
    if (result_.error.empty()) {
      result_.error = U"Line " + NumberText(lineNumber_) + U" of \"" + name_ + U"\" " + what;
    }
  }

  void Skip(const Text& what) { AddOnce(result_.skipped, what); }

  void StartSong() {
    song_ = SongBuilder();
    song_.song.Beats = 4;
    song_.song.Tempo = 120;
    composerRank_ = 0;
    grid_ = GridState();
    inGrid_ = false;
    inTab_ = false;
    skipUntil_.clear();
    meta_.clear();
  }

  void FinishSong() {
    if (!song_.Empty() && (song_.song.Title.size() > 0 || song_.MeasureCount() > 0)) {
      if (song_.song.Title.empty()) song_.song.Title = FileStem(name_);
      for (const Text& note : song_.Approximations()) {
        result_.report.push_back(song_.song.Title + U": " + note);
      }
      result_.songs.push_back(song_.Finish());
    }
    StartSong();
  }

  std::optional<Text> Meta(const Text& name) const {
    const auto found = meta_.find(LongName(name));
    if (found == meta_.end()) return std::nullopt;
    return found->second;
  }

  void Line(const Text& raw) {
    Text line = raw;
    while (!line.empty() && (line.back() == U' ' || line.back() == U'\t')) line.pop_back();
    if (flavour_ == ChordProFlavour::ChordPro && !line.empty() && line[0] == U'#') return;
    if (!skipUntil_.empty()) {
      // A section of notation ends with its own end directive, and nothing in it is read.
      if (LowerAscii(line).find(skipUntil_) != Text::npos) skipUntil_.clear();
      return;
    }
    if (flavour_ == ChordProFlavour::ChordPro && line.find(U"%{") != Text::npos) {
      line = SubstituteMeta(line, [this](const Text& name) { return Meta(name); });
    }
    // Directives at the start of a line; lyrics may follow them: "{c: Verse 1} Well, I heard".
    size_t pos = line.find_first_not_of(U" \t");
    bool directives = false;
    while (pos != Text::npos && line[pos] == U'{' && skipUntil_.empty()) {
      const size_t close = line.find(U'}', pos);
      if (close == Text::npos) {
        // "{title: Broken" has lost its brace; anything else is lyrics with a brace in them.
        const Text inner = line.substr(pos + 1);
        const size_t colon = inner.find(U':');
        if (colon == Text::npos || colon == 0 ||
            inner.find_first_not_of(U"abcdefghijklmnopqrstuvwxyz_-ABCDEFGHIJKLMNOPQRSTUVWXYZ") <
                colon) {
          Skip(U"A \"{\" that is never closed was read as lyrics.");
          break;
        }
        Skip(U"A directive without its \"}\" was read to the end of its line.");
        Directive(inner);
        return;
      }
      Directive(line.substr(pos + 1, close - pos - 1));
      directives = true;
      pos = line.find_first_not_of(U" \t", close + 1);
    }
    if (directives) {
      if (pos == Text::npos || !skipUntil_.empty()) return;
      line.erase(0, pos);
    }
    line = WithoutHighlights(line);
    if (inTab_) {
      song_.AddTextLine(line);
    } else if (inGrid_) {
      if (IsBlank(line)) return;
      const Text error = ReadGridLine(line, song_, grid_);
      if (!error.empty()) Fail(error);
    } else if (line.find(U'[') != Text::npos) {
      InlineChords(line);
    } else if (flavour_ == ChordProFlavour::PlainText && IsChordLine(line)) {
      song_.AddChartLine(
          ReadChordLine(line, song_.song.Beats, grid_.transpose, song_.Approximations()));
    } else if (flavour_ == ChordProFlavour::PlainText && song_.song.Title.empty() &&
               song_.Empty() && !IsBlank(line)) {
      song_.song.Title = TrimSpaces(line);
    } else {
      song_.AddTextLine(line);
    }
  }

  // "{soh}" and "{eoh}" mark highlighted lyrics; only the lyrics are kept.
  static Text WithoutHighlights(const Text& line) {
    if (line.find(U'{') == Text::npos) return line;
    Text out;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == U'{' && i + 5 <= line.size()) {
        const Text mark = LowerAscii(line.substr(i, 5));
        if (mark == U"{soh}" || mark == U"{eoh}") {
          i += 4;
          continue;
        }
      }
      out += line[i];
    }
    return out;
  }

  void Directive(const Text& inner) {
    const vamplet::Directive directive = ParseDirective(inner);
    if (!directive.value.empty() && directive.name != U"meta") {
      meta_.insert_or_assign(LongName(directive.name), directive.value);
    }
    Apply(directive.name, directive.value, directive.attributes);
  }

  void SetComposer(const Text& value, int rank) {
    if (rank < composerRank_ || value.empty()) return;
    composerRank_ = rank;
    song_.song.Composer = value;
  }

  // "{time: 3/4}" after measures would change the beats of the whole chart.
  void TimeSignature(const Text& value) {
    const int beats = NumberOf(value, 1, 16);
    if (beats == 0 || beats == song_.song.Beats) return;
    if (song_.MeasureCount() == 0) {
      song_.song.Beats = static_cast<int16_t>(beats);
      return;
    }
    Skip(Title() + U": the time changes to " + value + U" after measure " +
         NumberText(static_cast<long>(song_.MeasureCount())) + U"; a chart keeps one time, so " +
         U"the song plays in " + NumberText(song_.song.Beats) + U"/4 throughout.");
  }

  Text Title() const { return song_.song.Title.empty() ? FileStem(name_) : song_.song.Title; }

  // "{transpose: 2}", "{transpose -3}"; of several values the first counts.
  void Transpose(const Text& value) {
    const std::vector<Text> words = SpaceSeparated(value);
    int semitones = 0;
    if (!words.empty()) {
      const Text& word = words[0];
      const bool minus = word[0] == U'-';
      const size_t digits = (minus || word[0] == U'+') ? 1 : 0;
      semitones = NumberOf(word.substr(digits), 0, 99);
      if (minus) semitones = -semitones;
    }
    if (words.size() > 1) {
      Skip(U"Only the first value of {transpose: " + value + U"} is used.");
    }
    grid_.transpose = semitones;
  }

  // `labelled`: the value is a label="…" attribute's text, never a grid's shape.
  void Apply(const Text& name, const Text& value, bool labelled) {
    if (IsOneOf(name, {U"title", U"t"})) {
      if (!song_.song.Title.empty()) FinishSong();
      song_.song.Title = value;
      meta_.insert_or_assign(U"title", value);
    } else if (name == U"artist") {
      SetComposer(value, 1);
    } else if (name == U"composer") {
      SetComposer(value, 2);
    } else if (name == U"time") {
      TimeSignature(value);
    } else if (name == U"tempo") {
      if (const int tempo = NumberOf(value, 1, 999); tempo > 0 && song_.MeasureCount() == 0)
        song_.song.Tempo = static_cast<int16_t>(tempo);
    } else if (name == U"key") {
      if (!value.empty() && song_.song.Info.empty()) song_.song.Info = U"Key " + value;
    } else if (name == U"transpose") {
      Transpose(value);
    } else if (name == U"x_style") {
      song_.song.Style = value;
    } else if (name == U"x_info") {
      song_.song.Info = value;
    } else if (name == U"meta") {
      const size_t space = value.find_first_of(U" \t");
      const Text metaName = LowerAscii(value.substr(0, space));
      const Text metaValue = space == Text::npos ? Text() : TrimSpaces(value.substr(space + 1));
      if (IsOneOf(metaName, {U"title", U"t", U"artist", U"composer", U"time", U"tempo", U"key"})) {
        if (!metaValue.empty()) meta_.insert_or_assign(LongName(metaName), metaValue);
        Apply(metaName, metaValue, false);
      } else if (!metaName.empty()) {
        meta_.insert_or_assign(metaName, metaValue);
        if (!IsLayoutDirective(metaName)) Skip(U"{meta: " + metaName + U"}");
      }
    } else if (IsOneOf(name, {U"comment", U"c", U"comment_italic", U"ci", U"comment_box", U"cb",
                              U"highlight"})) {
      song_.AddMark(value);
    } else if (IsOneOf(name, {U"start_of_chorus", U"soc"})) {
      song_.AddMark(value.empty() ? Text(U"Chorus") : value);
      song_.StartRecording();
    } else if (IsOneOf(name, {U"end_of_chorus", U"eoc"})) {
      song_.StopRecording();
    } else if (name == U"chorus") {
      // The last chorus again; its first measure already names it.
      if (!value.empty()) song_.AddMark(value);
      if (!song_.ReplayRecording() && value.empty()) song_.AddMark(U"Chorus");
    } else if (IsOneOf(name, {U"start_of_verse", U"sov"})) {
      song_.AddMark(value.empty() ? Text(U"Verse") : value);
    } else if (IsOneOf(name, {U"start_of_bridge", U"sob"})) {
      song_.AddMark(value.empty() ? Text(U"Bridge") : value);
    } else if (IsOneOf(name, {U"start_of_part", U"sop"})) {
      song_.AddMark(value);
    } else if (IsOneOf(name, {U"start_of_grid", U"sog"})) {
      inGrid_ = true;
      // A bare value is a label or a shape such as "1+4x2+4"; only a label belongs on the
      // chart.
      if (labelled || value.find_first_of(U"0123456789") == Text::npos) song_.AddMark(value);
    } else if (IsOneOf(name, {U"soh", U"eoh"})) {
      // Highlighting, which a chart does not show.
    } else if (IsOneOf(name, {U"end_of_grid", U"eog"})) {
      inGrid_ = false;
    } else if (IsOneOf(name, {U"start_of_tab", U"sot"})) {
      inTab_ = true;
    } else if (IsOneOf(name, {U"end_of_tab", U"eot"})) {
      inTab_ = false;
    } else if (IsOneOf(name, {U"new_song", U"ns"})) {
      FinishSong();
    } else if (const std::optional<Text> section = NotationSection(name)) {
      Skip(U"Sections of " + *section + U" were left out.");
      skipUntil_ = U"{end_of_" + name.substr(Text(U"start_of_").size());
    } else if (name.rfind(U"x_", 0) == 0 || IsLayoutDirective(name)) {
      // Custom (x_) directives are meant to be skipped by programs that do not know them.
    } else if (!name.empty() && name[0] == U'+') {
      Skip(U"{" + name.substr(0, name.find(U'.')) + U"…}");
    } else {
      Skip(U"{" + name + U"}");
    }
  }

  void InlineChords(const Text& line) {
    const size_t room =
        kMostImportedMeasures + 1 - std::min(song_.MeasureCount(), kMostImportedMeasures);
    const LyricChords read =
        ReadInlineChords(line, song_.song.Beats, grid_.transpose, room, song_.Approximations());
    if (read.mark) {
      song_.AddMark(*read.mark);
      return;
    }
    song_.AddChartLine(read.measures);
    if (!IsBlank(read.lyrics)) song_.AddTextLine(read.lyrics);
  }

  Text name_;
  ChordProFlavour flavour_;
  ImportResult result_;
  SongBuilder song_;
  GridState grid_;
  // The song's header values by long name, for %{…}.
  std::map<Text, Text> meta_;
  // While a section of notation is being passed over: the start of its end directive.
  Text skipUntil_;
  long lineNumber_ = 0;
  int composerRank_ = 0;
  bool inGrid_ = false;
  bool inTab_ = false;
};

}  // namespace

ImportResult ReadChordPro(const Text& text, const Text& name, ChordProFlavour flavour) {
  return ChordProReader(name, flavour).Read(text);
}

}  // namespace vamplet
