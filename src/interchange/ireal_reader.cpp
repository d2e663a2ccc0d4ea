// iReal Pro links: the link fields, and the progression's bars, cells, repeats and marks.
#include "interchange/ireal_reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "interchange/chart_builder.h"
#include "interchange/chart_import.h"
#include "interchange/chord_names.h"
#include "interchange/form_unroller.h"
#include "interchange/grid_line.h"
#include "interchange/ireal_unscramble.h"
#include "interchange/played_chart.h"

namespace vamplet {

namespace {

const Text kPlainScheme = U"irealbook://";
const Text kScrambledScheme = U"irealb://";

int HexValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
  return -1;
}

// Percent escapes are UTF-8 bytes; a web page may also write "&" as "&amp;". Control
// characters become spaces: no text field or chart of a song holds them.
Text DecodeLink(const Text& link) {
  std::string bytes;
  for (size_t i = 0; i < link.size(); ++i) {
    if (link[i] == U'%' && i + 2 < link.size() && HexValue(link[i + 1]) >= 0 &&
        HexValue(link[i + 2]) >= 0) {
      bytes += static_cast<char>(HexValue(link[i + 1]) * 16 + HexValue(link[i + 2]));
      i += 2;
    } else if (link.compare(i, 5, U"&amp;") == 0) {
      bytes += '&';
      i += 4;
    } else {
      bytes += ToUtf8(Text(1, link[i]));
    }
  }
  for (char& c : bytes) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return FromUtf8(bytes);
}

// Whether the "<" at `pos` opens an HTML tag ("</a>", "<br>") rather than a comment of the
// progression ("<D.S. al Coda>", "<3x>"), which a plain link may hold as it is.
bool OpensHtmlTag(const Text& lower, size_t pos) {
  if (pos + 1 >= lower.size()) return true;
  if (lower[pos + 1] == U'/' || lower[pos + 1] == U'!') return true;
  static constexpr std::u32string_view kTags[] = {U"a",    U"br",   U"p",     U"div", U"span",
                                                  U"li",   U"ul",   U"td",    U"tr",  U"table",
                                                  U"body", U"html", U"img",   U"pre", U"code",
                                                  U"font", U"hr",   U"strong"};
  for (const std::u32string_view tag : kTags) {
    const size_t after = pos + 1 + tag.size();
    if (lower.compare(pos + 1, tag.size(), tag) == 0 &&
        (after >= lower.size() || lower[after] == U'>' || lower[after] == U' ' ||
         lower[after] == U'/')) {
      return true;
    }
  }
  return false;
}

// The link that starts at `start`: up to the quote that opened it; else up to the line's end
// (a plain irealbook:// link may hold spaces and comments in "<>") or, for a scrambled one, a
// space. Both end where another link or an HTML tag starts.
Text LinkAt(const Text& text, const Text& lower, size_t start, size_t schemeLength, bool spaces) {
  const char32_t before = start > 0 ? text[start - 1] : 0;
  const bool quoted = before == U'"' || before == U'\'';
  size_t end = start + schemeLength;
  while (end < text.size()) {
    const char32_t c = text[end];
    if (quoted ? c == before
               : (c == U'\r' || c == U'\n' || c == U'"' ||
                  (c == U'<' && OpensHtmlTag(lower, end)) ||
                  (!spaces && (c == U' ' || c == U'\t')))) {
      break;
    }
    if (c == U'i' || c == U'I') {
      if (lower.compare(end, kPlainScheme.size(), kPlainScheme) == 0 ||
          lower.compare(end, kScrambledScheme.size(), kScrambledScheme) == 0) {
        break;
      }
    }
    ++end;
  }
  return text.substr(start + schemeLength, end - start - schemeLength);
}

// "Gentle Rain, The" as people say it: "The Gentle Rain".
Text SpokenTitle(const Text& title) {
  for (const std::u32string_view article : {U", The", U", A"}) {
    if (title.size() > article.size() && title.ends_with(article)) {
      return Text(article.substr(2)) + U" " + title.substr(0, title.size() - article.size());
    }
  }
  return title;
}

// A repeat is played at most this often, whatever its count says.
constexpr int kMostRepeatTimes = 16;

class Progression {
 public:
  Progression(SongBuilder& song, std::vector<Text>& skipped) : song_(song), skipped_(skipped) {}

  // Reads the measures as written; false when the song played is too long.
  bool Read(const Text& s) {
    for (size_t i = 0; i < s.size() && Count() <= kMostImportedMeasures; ++i) {
      const char32_t c = s[i];
      const char32_t next = i + 1 < s.size() ? s[i + 1] : 0;
      if (c == U'T' && i + 2 < s.size() && IsDigit(next)) {
        TimeSignature(s.substr(i + 1, 2));
        i += 2;
      } else if (c == U'*' && next != 0) {
        CloseLastEnding();
        Mark(next == U'i' ? Text(U"Intro") : next == U'v' ? Text(U"Verse") : Text(1, next));
        ++i;
      } else if (c == U'<') {
        const size_t close = s.find(U'>', i);
        StaffText(s.substr(i + 1, (close == Text::npos ? s.size() : close) - i - 1));
        i = close == Text::npos ? s.size() : close;
      } else if (c == U'(') {
        const size_t close = s.find(U')', i);  // an alternate chord, shown small
        i = close == Text::npos ? s.size() : close;
      } else if (c == U'|') {
        Bar();
      } else if (c == U'[' || c == U']' || c == U'Z') {
        Bar();
        CloseLastEnding();
      } else if (c == U'{') {
        Bar();
        CloseLastEnding();
        pending_.repeatStart = true;
      } else if (c == U'}') {
        Bar();
        RepeatEnd();
      } else if (c == U'N' && IsDigit(next)) {
        ending_ = static_cast<int>(next - U'0');
        ++i;
      } else if (c == U'S') {
        pending_.segno = true;
      } else if (c == U'Q') {
        pending_.codaSign = true;
      } else if (c == U'U') {
        pending_.fine = true;  // the player's end
      } else if (c == U'x') {
        if (Count() >= 1) copied_ = At(Count() - 1);
      } else if (c == U'r') {
        if (Count() >= 2) {
          copied_ = At(Count() - 2);
          pairRest_ = At(Count() - 1);
        }
      } else if (c == U'n') {
        cells_.push_back(Text());
        Mark(U"N.C.");
      } else if (c == U'p' || c == U'W') {
        cells_.push_back(Text());
        if (c == U'W') i = ChordEnd(s, i + 1) - 1;
      } else if (c >= U'A' && c <= U'G') {
        const size_t end = ChordEnd(s, i + 1);
        Chord(s.substr(i, end - i));
        i = end - 1;
      }
    }
    Bar();
    // Marks after the last measure (a Fine, a jump, a To Coda sign) end it.
    if (!written_.empty()) {
      FormMeasure& last = written_.back().form;
      last.fine = last.fine || pending_.fine;
      last.codaSign = last.codaSign || pending_.codaSign;
      if (pending_.jump.kind != JumpKind::None) last.jump = pending_.jump;
    }
    if (Count() > kMostImportedMeasures) return false;
    return AddPlayedMeasures(song_, written_, skipped_);
  }

  size_t Count() const { return written_.size(); }

 private:
  static bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

  static size_t ChordEnd(const Text& s, size_t pos) {
    const Text quality = U"0123456789^-+hosuadltb#";
    if (pos < s.size() && (s[pos] == U'b' || s[pos] == U'#')) ++pos;
    while (pos < s.size() && quality.find(s[pos]) != Text::npos) ++pos;
    if (pos + 1 < s.size() && s[pos] == U'/' && s[pos + 1] >= U'A' && s[pos + 1] <= U'G') {
      pos += 2;
      if (pos < s.size() && (s[pos] == U'b' || s[pos] == U'#')) ++pos;
    }
    return pos;
  }

  ChartMeasure At(size_t index) const { return written_[index].chart; }

  void TimeSignature(const Text& digits) {
    // "T12" is 12/8; otherwise the first digit counts the beats.
    const int beats = digits == U"12" ? 12 : static_cast<int>(digits[0] - U'0');
    if (beats < 1 || beats == song_.song.Beats) return;
    if (Count() == 0) {
      song_.song.Beats = static_cast<int16_t>(beats);
      return;
    }
    // A chart keeps one number of beats for all of its measures.
    const Text meter = digits == U"12" ? Text(U"12/8") : Text(1, digits[0]) + U"/" + digits[1];
    AddOnce(skipped_, song_.song.Title + U": the time changes to " + meter + U" after measure " +
                          NumberText(static_cast<long>(Count())) + U"; a chart keeps one time, " +
                          U"so the song plays in " + NumberText(song_.song.Beats) +
                          U" beats a measure throughout.");
  }

  void StaffText(const Text& text) {
    Text trimmed = TrimSpaces(text);
    // "*36" before a text only raises it on the page.
    if (trimmed.size() >= 3 && trimmed[0] == U'*' && IsDigit(trimmed[1]) && IsDigit(trimmed[2])) {
      trimmed = TrimSpaces(trimmed.substr(3));
    }
    // "3x" over a repeat says how often it is played.
    if (trimmed.size() >= 2 && (trimmed.back() == U'x' || trimmed.back() == U'X') &&
        std::all_of(trimmed.begin(), trimmed.end() - 1, IsDigit) && trimmed.size() <= 4) {
      times_ = std::max(1, std::stoi(ToUtf8(trimmed.substr(0, trimmed.size() - 1))));
      return;
    }
    if (const std::optional<Jump> jump = JumpOfWords(trimmed)) {
      pending_.jump = *jump;
      return;
    }
    switch (FormWordOf(trimmed)) {
      case FormWord::Fine: pending_.fine = true; return;
      case FormWord::ToCoda: pending_.toCoda = true; return;
      default: Mark(trimmed);
    }
  }

  void Mark(const Text& text) {
    const Text safe = BraceSafeText(text);
    if (safe.empty()) return;
    // An F in brace text asks for fill clicks, so such a mark is written above the line.
    if (UpperAscii(safe).find(U'F') != Text::npos) {
      notes_.push_back(safe);
    } else {
      brace_ += (brace_.empty() ? U"" : U" ") + safe;
    }
  }

  void Chord(const Text& written) {
    // iReal writes a major seventh as "^" alone.
    Text name = written;
    const size_t caret = name.find(U'^');
    if (caret != Text::npos && (caret + 1 == name.size() || name[caret + 1] == U'/')) {
      name.insert(caret + 1, U"7");
    }
    if (const std::optional<MappedChord> chord = MapChordName(name)) {
      NoteApproximation(written, *chord, song_.Approximations());
      cells_.push_back(chord->symbol);
    }
  }

  void Bar() {
    if (pairArmed_ && cells_.empty() && !copied_) copied_ = pairRest_;
    if (pairArmed_) pairRest_.reset();
    const bool hasMeasure = !cells_.empty() || copied_;
    if (hasMeasure) {
      pairArmed_ = pairRest_.has_value();
      WrittenMeasure measure;
      measure.chart = copied_ ? *copied_ : PlaceCells(cells_, song_.song.Beats);
      measure.chart.brace = brace_;
      measure.form = pending_;
      if (ending_ > 0) measure.form.endings = {ending_};
      measure.number = NumberText(static_cast<long>(Count() + 1));
      measure.above = std::move(notes_);
      written_.push_back(std::move(measure));
      brace_.clear();
      notes_.clear();
      pending_ = FormMeasure();
    }
    cells_.clear();
    copied_.reset();
  }

  void RepeatEnd() {
    if (written_.empty()) return;
    WrittenMeasure& last = written_.back();
    last.form.repeatEnd = true;
    if (times_ > kMostRepeatTimes) {
      AddOnce(skipped_, song_.song.Title + U": measure " + last.number + U": the repeat is " +
                            U"played " + NumberText(kMostRepeatTimes) + U" times, not the " +
                            NumberText(times_) + U" its count asks for.");
    }
    last.form.times = std::min(times_, kMostRepeatTimes);
    times_ = 0;
    ending_ = 0;
  }

  // The last ending runs to the next double bar, repeat or section.
  void CloseLastEnding() { ending_ = 0; }

  SongBuilder& song_;
  std::vector<Text>& skipped_;
  std::vector<WrittenMeasure> written_;
  std::vector<Text> cells_;
  std::vector<Text> notes_;
  Text brace_;
  FormMeasure pending_;  // the marks for the measure being read
  std::optional<ChartMeasure> copied_;
  std::optional<ChartMeasure> pairRest_;
  bool pairArmed_ = false;
  int ending_ = 0;  // the ending the measures being read are in
  int times_ = 0;   // a count read for the repeat being read
};

struct LinkSong {
  Text title, composer, style, key, progression;
  int tempo = 0;
};

// iReal Pro stores a composer family name first ("Coltrane John", "Van Heusen Jimmy"); a
// chart names the composer in the usual order. A name with punctuation (several composers,
// "Lennon-McCartney" is one word) stays as stored.
Text ComposerInUsualOrder(const Text& stored) {
  const Text name = TrimSpaces(stored);
  const size_t last = name.rfind(U' ');
  if (last == Text::npos || name.find_first_of(U",&/()") != Text::npos) return name;
  return name.substr(last + 1) + U" " + TrimSpaces(name.substr(0, last));
}

// A key as a chart's info line writes it: iReal Pro's minor "A-" is "Am".
Text ChartKey(const Text& stored) {
  Text key = TrimSpaces(stored);
  if (!key.empty() && key.back() == U'-') key.back() = U'm';
  return key;
}

// Adds the song unless its progression holds no measure; a song too long fails the import.
void AddSong(const LinkSong& fields, const Text& name, ImportResult& result) {
  SongBuilder song;
  song.song.Title = IsBlank(fields.title) ? FileStem(name) : SpokenTitle(TrimSpaces(fields.title));
  song.song.Composer = ComposerInUsualOrder(fields.composer);
  song.song.Style = TrimSpaces(fields.style);
  if (!IsBlank(fields.key)) song.song.Info = U"Key " + ChartKey(fields.key);
  song.song.Beats = 4;
  song.song.Tempo =
      static_cast<int16_t>(fields.tempo > 0 && fields.tempo < 1000 ? fields.tempo : 120);
  Progression progression(song, result.skipped);
  if (!progression.Read(fields.progression)) {
    result.error = U"The iReal Pro song \"" + song.song.Title + U"\" is longer than " +
                   NumberText(kMostImportedMeasures) + U" measures with its repeats.";
    return;
  }
  if (song.MeasureCount() == 0) {
    AddOnce(result.skipped, U"Links without any measure were left out.");
    return;
  }
  for (const Text& note : song.Approximations()) {
    result.report.push_back(song.song.Title + U": " + note);
  }
  result.songs.push_back(song.Finish());
}

std::vector<Text> SplitAt(const Text& text, std::u32string_view separator) {
  std::vector<Text> parts;
  size_t pos = 0;
  for (;;) {
    const size_t at = text.find(separator, pos);
    parts.push_back(text.substr(pos, at == Text::npos ? Text::npos : at - pos));
    if (at == Text::npos) break;
    pos = at + separator.size();
  }
  return parts;
}

// The plain form: title, composer, style, key, "n", progression, for each song in turn.
void ReadPlainLink(const Text& link, const Text& name, ImportResult& result) {
  const std::vector<Text> fields = SplitAt(link, U"=");
  for (size_t f = 0; f + 6 <= fields.size() && result.error.empty(); f += 6) {
    AddSong({fields[f], fields[f + 1], fields[f + 2], fields[f + 3], fields[f + 5]}, name, result);
  }
}

// The shared form: songs apart by "===", a playlist's name after the last; in each, title,
// composer, (unused), style, key, transposition, scrambled progression, groove, tempo.
void ReadScrambledLink(const Text& link, const Text& name, ImportResult& result) {
  std::vector<Text> songs = SplitAt(link, U"===");
  if (songs.size() > 1) songs.pop_back();
  for (const Text& text : songs) {
    if (!result.error.empty()) return;
    const std::vector<Text> fields = SplitAt(text, U"=");
    if (fields.size() < 7) {
      AddOnce(result.skipped, U"Links without any measure were left out.");
      continue;
    }
    LinkSong song{fields[0], fields[1], fields[3], fields[4], fields[6]};
    if (song.progression.starts_with(kScrambledMusicMark)) {
      song.progression = UnscrambleIRealMusic(song.progression.substr(kScrambledMusicMark.size()));
    }
    if (fields.size() > 8) {
      const std::string tempo = ToUtf8(TrimSpaces(fields[8]));
      if (!tempo.empty() && tempo.size() <= 3 &&
          tempo.find_first_not_of("0123456789") == std::string::npos) {
        song.tempo = std::stoi(tempo);
      }
    }
    AddSong(song, name, result);
  }
}

}  // namespace

ImportResult ReadIRealLinks(const Text& text, const Text& name) {
  ImportResult result;
  const Text lower = [&] {
    Text out = text;
    for (char32_t& c : out)
      if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    return out;
  }();
  size_t links = 0;
  for (size_t pos = lower.find(U"ireal"); pos != Text::npos && result.error.empty();
       pos = lower.find(U"ireal", pos)) {
    const bool plain = lower.compare(pos, kPlainScheme.size(), kPlainScheme) == 0;
    if (!plain && lower.compare(pos, kScrambledScheme.size(), kScrambledScheme) != 0) {
      ++pos;
      continue;
    }
    const size_t scheme = plain ? kPlainScheme.size() : kScrambledScheme.size();
    const Text link = LinkAt(text, lower, pos, scheme, plain);
    ++links;
    if (plain) {
      ReadPlainLink(DecodeLink(TrimSpaces(link)), name, result);
    } else {
      ReadScrambledLink(DecodeLink(link), name, result);
    }
    pos += scheme + link.size();
  }
  if (result.error.empty() && result.songs.empty()) {
    result.error = links == 0 ? U"\"" + name + U"\" holds no iReal Pro link (irealb:// or " +
                                    U"irealbook://) with a song in it."
                              : U"The iReal Pro links in \"" + name + U"\" hold no song " +
                                    U"with measures to import.";
  }
  return WithoutPartsOfAFailure(std::move(result));
}

}  // namespace vamplet
