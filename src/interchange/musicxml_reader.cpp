// MusicXML lead sheets: the part with the chord symbols, measure by measure, into a chart.
#include "interchange/musicxml_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "interchange/chart_builder.h"
#include "interchange/chart_import.h"
#include "interchange/chord_names.h"
#include "interchange/form_unroller.h"
#include "interchange/grid_line.h"
#include "interchange/musicxml_chords.h"
#include "interchange/mxl_archive.h"
#include "interchange/played_chart.h"

namespace vamplet {

namespace {

// The most beats a measure can have; a longer time signature is played in this many.
constexpr int kMostBeats = 16;

// Empty, non-numeric or infinite text gives 0, which the callers treat as absent: a duration of 0
// moves nothing, and divisions or tempos of 0 are ignored.
double Number(const std::string& text) {
  if (text.empty()) return 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end == text.c_str() || !std::isfinite(value) ? 0 : value;
}

double Number(std::string_view text) { return Number(std::string(text)); }

// Reads an ending's number list. "1, 2" gives {1, 2}, and so does "1.2", since any non-digit
// separates. Zeros and empty entries are dropped, and each number stops at 99.
std::vector<int> EndingNumbers(std::string_view list) {
  std::vector<int> numbers;
  int value = -1;
  // The appended comma flushes the last number.
  for (const char c : std::string(list) + ",") {
    if (c >= '0' && c <= '9') {
      value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 99);
    } else {
      if (value > 0) numbers.push_back(value);
      value = -1;
    }
  }
  return numbers;
}

// A measure's content and its number, the same for both layouts of a score.
struct MeasureOf {
  // The element whose children are read: the <measure> in a partwise score, or the <part> inside a
  // measure in a timewise one.
  const XmlElement* content;
  // The number and the implicit flag always come from the <measure> element.
  std::string number;
  bool implicit;
};

// Reads one score into one song in `result_`. Read walks the chosen part's measures in order. Each
// Measure call uses, and then resets, the state that earlier elements left: time, divisions, brace
// text and the open ending. None of this state is reset between calls to Read.
class ScoreReader {
 public:
  ScoreReader(const Text& name, ImportResult& result) : name_(name), result_(result) {}

  void Read(const XmlElement& root) {
    // Each entry holds one part's measures in score order, whichever layout the file uses.
    std::vector<std::vector<MeasureOf>> parts;
    if (root.name == "score-partwise") {
      for (const XmlElement& part : root.children) {
        if (part.name != "part") continue;
        parts.emplace_back();
        for (const XmlElement& measure : part.children)
          if (measure.name == "measure") parts.back().push_back(Of(measure, measure));
      }
    } else if (root.name == "score-timewise") {
      std::map<std::string, size_t> index;
      for (const XmlElement& measure : root.children) {
        if (measure.name != "measure") continue;
        for (const XmlElement& part : measure.children) {
          if (part.name != "part") continue;
          // Parts are numbered in the order their ids first appear. A part missing from a measure
          // simply has one measure fewer.
          const auto [at, added] = index.try_emplace(std::string(part.Attribute("id")), parts.size());
          if (added) parts.emplace_back();
          parts[at->second].push_back(Of(part, measure));
        }
      }
    } else {
      result_.error = U"\"" + name_ + U"\" is not a MusicXML score: choose a score-partwise or " +
                      U"score-timewise file.";
      return;
    }
    // Only the first part that holds any <harmony> is read; the notes and lyrics of other parts
    // are ignored.
    const auto withChords = std::find_if(parts.begin(), parts.end(), [](const auto& part) {
      return std::any_of(part.begin(), part.end(),
                         [](const MeasureOf& m) { return m.content->Child("harmony") != nullptr; });
    });
    if (withChords == parts.end()) {
      result_.error = U"\"" + name_ + U"\" holds no chord symbols (harmony) to make a chart of: " +
                      U"add chord symbols to the score in a notation program first.";
      return;
    }
    // The header is read first, so that Skip sentences carry the title.
    Header(root);
    for (const MeasureOf& measure : *withChords) Measure(measure);
    // Without a time signature the song is in 4. Beats are held within 1..kMostBeats, so 18/8
    // plays in 16.
    song_.song.Beats = static_cast<int16_t>(std::clamp(beats_ > 0 ? beats_ : 4, 1, kMostBeats));
    // A score without a tempo plays at 120.
    song_.song.Tempo = static_cast<int16_t>(tempo_ > 0 ? std::clamp(tempo_, 1, 999) : 120);
    // When AddPlayedMeasures fails, the error names the measure limit with repeats counted, and no
    // song is added.
    if (!AddPlayedMeasures(song_, written_, result_.skipped)) {
      result_.error = U"The MusicXML score \"" + song_.song.Title + U"\" is longer than " +
                      NumberText(kMostImportedMeasures) + U" measures with its repeats.";
      return;
    }
    // Approximations noted while reading harmonies are reported with the title in front.
    for (const Text& note : song_.Approximations())
      result_.report.push_back(song_.song.Title + U": " + note);
    result_.songs.push_back(song_.Finish());
  }

 private:
  static MeasureOf Of(const XmlElement& content, const XmlElement& measure) {
    // A measure is implicit only when its attribute reads exactly "yes".
    return {&content, std::string(measure.Attribute("number")), measure.Attribute("implicit") == "yes"};
  }

  void Header(const XmlElement& root) {
    Text title;
    // The title comes from work-title first, then movement-title, then a title credit, and last
    // the file's stem.
    if (const XmlElement* work = root.Child("work")) title = FromUtf8(work->ChildText("work-title"));
    if (IsBlank(title)) title = FromUtf8(root.ChildText("movement-title"));
    for (const XmlElement& credit : root.children) {
      // Credits are looked at only while no title has been found, so the first title credit wins.
      if (!IsBlank(title) || credit.name != "credit") continue;
      if (credit.ChildText("credit-type") == "title") title = FromUtf8(credit.ChildText("credit-words"));
    }
    song_.song.Title = IsBlank(title) ? FileStem(name_) : TrimSpaces(title);
    if (const XmlElement* identification = root.Child("identification")) {
      for (const XmlElement& creator : identification->children) {
        // Only the first creator of type composer is taken; lyricists and other creators are
        // ignored.
        if (creator.name == "creator" && creator.Attribute("type") == "composer") {
          song_.song.Composer = TrimSpaces(FromUtf8(creator.text));
          break;
        }
      }
    }
  }

  // Notes go to result_.skipped with the song title in front, so Header must have run before any
  // Skip.
  void Skip(const Text& line) { AddOnce(result_.skipped, song_.song.Title + U": " + line); }

  void Measure(const MeasureOf& of) {
    WrittenMeasure measure;
    // A measure without a number attribute is numbered by its place among the kept measures: the
    // third kept measure becomes "3".
    measure.number = of.number.empty() ? NumberText(static_cast<long>(written_.size() + 1))
                                       : FromUtf8(of.number);
    // A measure starts inside the open ending; a left barline that starts an ending in this
    // measure replaces it in Barline.
    measure.form.endings = ending_;
    // A chord at a position in the measure, in divisions.
    std::vector<std::pair<double, Text>> chords;
    // Maps each verse index to its words in this measure.
    std::map<size_t, Text> verses;
    // The position in divisions from the measure's start. Notes, backup and forward move it, so a
    // harmony takes the time of the notes written before it.
    double position = 0;
    for (const XmlElement& e : of.content->children) {
      if (e.name == "attributes") {
        Attributes(e);
      } else if (e.name == "direction") {
        Direction(e, measure);
      } else if (e.name == "sound") {
        Sound(e, measure);
      } else if (e.name == "harmony") {
        const double offset = Number(e.ChildText("offset"));
        // The offset shifts the chord from the current position: position 2 with offset 1 gives 3
        // divisions.
        Harmony(e, position + offset, chords);
      } else if (e.name == "note") {
        Lyrics(e, verses);
        // Chord members share the onset of the note before them, and grace notes take no time, so
        // neither moves the position.
        if (!e.Child("chord") && !e.Child("grace")) position += Number(e.ChildText("duration"));
      } else if (e.name == "backup") {
        // A backup to another voice never goes before the measure's start.
        position = std::max(0.0, position - Number(e.ChildText("duration")));
      } else if (e.name == "forward") {
        position += Number(e.ChildText("duration"));
      } else if (e.name == "barline") {
        Barline(e, measure);
      }
    }
    // A first measure marked implicit with no chords is a pickup. It is dropped whole and its
    // words are reported. written_ stays empty, so the next measure is still treated as the first.
    if (written_.empty() && of.implicit && chords.empty()) {
      if (!verses.empty()) Skip(U"the words of the pickup measure were left out.");
      return;  // a pickup before the first bar line
    }
    // Every measure gets the song's beats, clamped as in Read, whatever its own notes add up to.
    const int beats = std::clamp(beats_ > 0 ? beats_ : 4, 1, kMostBeats);
    measure.chart.beats.assign(static_cast<size_t>(beats), Text());
    for (const auto& [at, symbol] : chords) {
      // at / divisions_ counts quarters, and beatType_ / 4 turns them into the signature's beats.
      // With divisions 2, a 6/8 time and a chord at 3 divisions: 3/2*8/4 = 3, which is beat index
      // 3.
      const double beat = at / divisions_ * beatType_ / 4.0;
      // The 1e-6 absorbs rounding just below a whole beat. A chord past the last beat goes on the
      // last beat.
      auto index = static_cast<size_t>(std::clamp(beat + 1e-6, 0.0, static_cast<double>(beats - 1)));
      // A chord off the beat, or on a beat already taken, goes to the first free beat from its own
      // beat on. At 1.5 in 4/4 it lands on index 1 if that beat is free. It is dropped when no
      // beat is left, and the note is reported either way.
      if (beat - std::floor(beat + 1e-6) > 1e-6 || !measure.chart.beats[index].empty()) {
        while (index < measure.chart.beats.size() && !measure.chart.beats[index].empty()) ++index;
        Skip(U"chords between beats were moved to the next free beat, or left out where none is.");
        if (index >= measure.chart.beats.size()) continue;
      }
      measure.chart.beats[index] = symbol;
    }
    // Brace text and above labels gathered since the last measure go with this one.
    measure.chart.brace = brace_;
    brace_.clear();
    measure.above = std::move(above_);
    // The clear calls leave both empty for the next measure after the move.
    above_.clear();
    for (const auto& [verse, words] : verses) {
      // The lyric lines grow to the highest verse; verses with no words in this measure stay
      // empty.
      if (measure.lyrics.size() <= verse) measure.lyrics.resize(verse + 1);
      measure.lyrics[verse] = words;
    }
    written_.push_back(std::move(measure));
    // A measure where an ending stops still belongs to that ending; only the next measure starts
    // outside it.
    if (endingStops_) ending_.clear();
    endingStops_ = false;
  }

  void Attributes(const XmlElement& e) {
    // Only a positive divisions value replaces the current one, which starts at 1.
    if (const double divisions = Number(e.ChildText("divisions")); divisions > 0) divisions_ = divisions;
    if (const XmlElement* time = e.Child("time")) {
      int beats = 0;
      for (const XmlElement& part : time->children) {
        if (part.name != "beats") continue;
        // "3+2" adds up; a second signature in the same element is left aside.
        std::string text = part.text;
        // "3+2" sums to 5. Each number stops at 99 and so does the sum; characters other than
        // digits and "+" are ignored.
        int sum = 0, value = 0;
        for (const char c : text + "+") {
          if (c >= '0' && c <= '9') {
            value = std::min(value * 10 + (c - '0'), 99);
          } else if (c == '+') {
            sum += value;
            value = 0;
          }
        }
        beats = std::min(sum, 99);
        break;
      }
      const int beatType = static_cast<int>(Number(time->ChildText("beat-type")));
      // The first time signature, or any that comes before the first kept measure, sets the time.
      // Later ones that differ in beats or beat type are only reported.
      if (beats > 0 && (beats_ == 0 || written_.empty())) {
        beats_ = beats;
        if (beatType > 0) beatType_ = beatType;
      } else if (beats > 0 && (beats != beats_ || (beatType > 0 && beatType != beatType_))) {
        Skip(U"the time changes to " + NumberText(beats) + U"/" + NumberText(beatType) +
             U" after measure " + NumberText(static_cast<long>(written_.size())) +
             U"; a chart keeps one time, so the song plays in " + NumberText(beats_) +
             U" beats a measure throughout.");
      }
    }
    // Only the first key is used, since Info is no longer blank after it.
    if (const XmlElement* key = e.Child("key"); key && IsBlank(song_.song.Info)) {
      static constexpr std::u32string_view kMajor[] = {U"Cb", U"Gb", U"Db", U"Ab", U"Eb",
                                                       U"Bb", U"F",  U"C",  U"G",  U"D",
                                                       U"A",  U"E",  U"B",  U"F#", U"C#"};
      static constexpr std::u32string_view kMinor[] = {U"Ab", U"Eb", U"Bb", U"F",  U"C",
                                                       U"G",  U"D",  U"A",  U"E",  U"B",
                                                       U"F#", U"C#", U"G#", U"D#", U"A#"};
      const std::string fifths = key->ChildText("fifths");
      // Fifths from -7 to 7 index both tables at f+7. -3 in major gives kMajor[4], "Key Eb"; -3 in
      // minor gives kMinor[4], "Key Cm".
      const int f = static_cast<int>(Number(fifths));
      if (!fifths.empty() && f >= -7 && f <= 7) {
        const bool minor = key->ChildText("mode") == "minor";
        song_.song.Info = U"Key " + Text((minor ? kMinor : kMajor)[f + 7]) + (minor ? U"m" : U"");
      }
    }
  }

  void Label(const Text& text) {
    // A label that BraceSafeText leaves empty is dropped.
    const Text safe = BraceSafeText(text);
    if (safe.empty()) return;
    // An F in brace text asks for fill clicks, so such a label goes above the line.
    if (UpperAscii(safe).find(U'F') != Text::npos) {
      above_.push_back(safe);
    } else {
      // Labels are joined with " - ": rehearsal "A" and then the words "Verse" give "A - Verse".
      brace_ += (brace_.empty() ? U"" : U" - ") + safe;
    }
  }

  void Words(const Text& words, WrittenMeasure& measure) {
    if (const std::optional<Jump> jump = JumpOfWords(words)) {
      // A jump kind set earlier in the same measure, by a <sound>, is kept, while the goal and the
      // ending always come from the words.
      if (measure.form.jump.kind == JumpKind::None) measure.form.jump = *jump;
      // The words say where the pass after the jump ends; a <sound> only that it jumps.
      measure.form.jump.goal = jump->goal;
      measure.form.jump.ending = jump->ending;
      return;
    }
    // Form words set their flags; any other words become a label.
    switch (FormWordOf(words)) {
      case FormWord::Fine: measure.form.fine = true; return;
      case FormWord::ToCoda: measure.form.toCoda = true; return;
      case FormWord::Coda: measure.form.codaSign = true; return;
      case FormWord::Segno: measure.form.segno = true; return;
      case FormWord::None: Label(words);
    }
  }

  void Direction(const XmlElement& e, WrittenMeasure& measure) {
    for (const XmlElement& type : e.children) {
      if (type.name != "direction-type") continue;
      for (const XmlElement& mark : type.children) {
        if (mark.name == "rehearsal") Label(FromUtf8(mark.text));
        if (mark.name == "words") Words(TrimSpaces(FromUtf8(mark.text)), measure);
        if (mark.name == "segno") measure.form.segno = true;
        if (mark.name == "coda") measure.form.codaSign = true;
        // Only the first metronome or tempo counts; later ones are ignored once tempo_ is set.
        if (mark.name == "metronome" && tempo_ == 0) {
          static const std::map<std::string, double> kQuarters = {
              {"whole", 4}, {"half", 2}, {"quarter", 1}, {"eighth", 0.5}, {"16th", 0.25}};
          const auto unit = kQuarters.find(mark.ChildText("beat-unit"));
          const double perMinute = Number(mark.ChildText("per-minute"));
          if (unit != kQuarters.end() && perMinute > 0) {
            // A dot adds half: dotted quarter = 60 gives 60*1*1.5 = 90 quarters a minute.
            const double dotted = mark.Child("beat-unit-dot") ? 1.5 : 1.0;
            Tempo(perMinute * unit->second * dotted);
          }
        }
      }
    }
    // A <sound> inside the direction is read like one standing alone.
    if (const XmlElement* sound = e.Child("sound")) Sound(*sound, measure);
  }

  // The tempo in quarter notes a minute, as the chart's beats count it.
  void Tempo(double quarters) {
    // Converts to beats of the beat type: 90 quarters in 6/8 gives 90*8/4 = 180. The value is
    // rounded and capped at 999, and it uses the beatType_ known when the tempo is read. Only the
    // first positive tempo is kept.
    if (tempo_ == 0 && quarters > 0) tempo_ = static_cast<int>(std::lround(std::min(quarters * beatType_ / 4.0, 999.0)));
  }

  void Sound(const XmlElement& e, WrittenMeasure& measure) {
    if (const double tempo = Number(e.Attribute("tempo")); tempo > 0) Tempo(tempo);
    FormMeasure& form = measure.form;
    // Any non-empty value counts, so segno, coda and tocoda set flags whatever label they name.
    if (!e.Attribute("segno").empty()) form.segno = true;
    if (!e.Attribute("coda").empty()) form.coda = true;
    if (!e.Attribute("tocoda").empty()) form.toCoda = true;
    // A fine attribute counts unless it reads "no".
    if (!e.Attribute("fine").empty() && e.Attribute("fine") != "no") form.fine = true;
    // Da capo needs "yes", while dal segno takes any non-empty value. Neither replaces a jump
    // already set, and da capo is chosen when both are given.
    if (e.Attribute("dacapo") == "yes" && form.jump.kind == JumpKind::None) {
      form.jump.kind = JumpKind::DaCapo;
    } else if (!e.Attribute("dalsegno").empty() && form.jump.kind == JumpKind::None) {
      form.jump.kind = JumpKind::DalSegno;
    }
  }

  void Harmony(const XmlElement& e, double at, std::vector<std::pair<double, Text>>& chords) {
    const std::optional<HarmonyName> harmony = HarmonyChordName(e);
    if (!harmony) {
      Skip(U"chord symbols without a root (Roman numerals, functions) were left out.");
      return;
    }
    // Kind none puts "N.C." in the label and an empty cell at its position.
    if (harmony->none) {
      Label(U"N.C.");
      chords.emplace_back(at, Text());
      return;
    }
    const std::optional<MappedChord> chord = MapChordName(harmony->name);
    // A name MapChordName cannot read is dropped without a note.
    if (!chord) return;
    // An unknown kind is reported, except when its text gives a name longer than two characters
    // that maps exactly. A bare root with an accidental, such as "Bb", is therefore always
    // reported.
    if (!harmony->unknownKind.empty() && !(chord->Exact() && harmony->name.size() > 2)) {
      Skip(U"the chord kind \"" + harmony->unknownKind + U"\" has no chart type; " +
           harmony->name + U" is played as " + chord->symbol + U".");
    } else {
      NoteApproximation(harmony->name, *chord, song_.Approximations());
    }
    chords.emplace_back(at, chord->symbol);
  }

  void Lyrics(const XmlElement& note, std::map<size_t, Text>& verses) {
    const std::string voice = note.ChildText("voice");
    // Words come from one voice only: the first one seen with a lyric. A note without <voice>
    // counts as voice "1".
    if (firstVoice_.empty() && note.Child("lyric")) firstVoice_ = voice.empty() ? "1" : voice;
    if ((voice.empty() ? "1" : voice) != firstVoice_) return;
    size_t verse = 0;
    for (const XmlElement& lyric : note.children) {
      if (lyric.name != "lyric") continue;
      const int number = static_cast<int>(Number(lyric.Attribute("number")));
      // A number from 1 to 20 picks the verse. Otherwise the lyric follows the one before, so
      // unnumbered lyrics on one note fill verses 1, 2, and so on in turn.
      verse = number > 0 && number <= 20 ? static_cast<size_t>(number - 1) : verse;
      const Text text = TrimSpaces(FromUtf8(lyric.ChildText("text")));
      if (text.empty()) continue;
      Text& words = verses[verse];
      const std::string syllabic = lyric.ChildText("syllabic");
      // A syllable that begins or continues a word ends in kSungOn. The next syllable of that
      // verse removes it and joins without a space: "Hel" (begin) then "lo" gives "Hello".
      const bool joins = !words.empty() && words.back() == kSungOn;
      if (joins) words.pop_back();
      if (!words.empty() && !joins) words += U' ';
      words += text;
      if (syllabic == "begin" || syllabic == "middle") words += kSungOn;
      ++verse;
    }
  }

  void Barline(const XmlElement& e, WrittenMeasure& measure) {
    // An ending starts only from a left barline; a stop counts at either side.
    const bool left = e.Attribute("location") == "left";
    if (const XmlElement* repeat = e.Child("repeat")) {
      if (repeat->Attribute("direction") == "forward") measure.form.repeatStart = true;
      if (repeat->Attribute("direction") == "backward") {
        measure.form.repeatEnd = true;
        // A missing count gives 0. Counts above 16 are reported and played 16 times.
        const int times = static_cast<int>(Number(repeat->Attribute("times")));
        if (times > 16)
          Skip(U"measure " + measure.number + U": the repeat is played 16 times, not the " +
               NumberText(times) + U" its count asks for.");
        measure.form.times = std::clamp(times, 0, 16);
      }
    }
    if (const XmlElement* ending = e.Child("ending")) {
      const std::string_view type = ending->Attribute("type");
      if (type == "start" && left) {
        ending_ = EndingNumbers(ending->Attribute("number"));
        measure.form.endings = ending_;
      } else if (type == "stop" || type == "discontinue") {
        // ending_ itself is cleared at the end of Measure, after this measure has been written.
        endingStops_ = true;
      }
    }
    if (e.Child("segno")) measure.form.segno = true;
    if (e.Child("coda")) measure.form.codaSign = true;
  }

  Text name_;
  ImportResult& result_;
  SongBuilder song_;
  std::vector<WrittenMeasure> written_;
  std::vector<int> ending_;  // the ending the measures being read are in
  // Set by a stop in the measure being read; Measure then clears ending_ after the measure.
  bool endingStops_ = false;
  // Brace text waiting for the next measure written.
  Text brace_;
  // Labels holding an F, waiting to go above the next measure.
  std::vector<Text> above_;
  // Divisions per quarter note; 1 until the score gives a positive value.
  double divisions_ = 1;
  // 0 until a time signature is read; Read and Measure then use 4.
  int beats_ = 0;
  int beatType_ = 4;
  // 0 until the first tempo, which is the only one kept.
  int tempo_ = 0;
  // The voice whose lyrics are read; empty until the first lyric is seen.
  std::string firstVoice_;
};

}  // namespace

ImportResult ReadMusicXml(std::string_view bytes, const Text& name, const XmlParser& xml) {
  ImportResult result;
  // Without an XML parser nothing can be read, so only the error is returned.
  if (!xml) {
    result.error = U"This vamplet-cli was built without an XML reader, so it cannot read \"" +
                   name + U"\": build it with Qt 6 Core to import MusicXML.";
    return result;
  }
  UnpackedScore unpacked;
  // A zipped score is unpacked first. `bytes` then views unpacked.bytes, which lives to the end of
  // the function and so through the parse.
  if (IsZipArchive(bytes)) {
    unpacked = UnpackMxl(bytes, xml);
    if (!unpacked.error.empty()) {
      result.error = U"\"" + name + U"\" cannot be read: " + unpacked.error;
      return result;
    }
    bytes = unpacked.bytes;
  }
  const XmlDocument document = xml(bytes);
  if (!document.root) {
    result.error = U"\"" + name + U"\" cannot be read as MusicXML: " + document.error;
    return result;
  }
  // Read leaves either one song or an error in `result`.
  ScoreReader(name, result).Read(*document.root);
  return WithoutPartsOfAFailure(std::move(result));
}

}  // namespace vamplet
