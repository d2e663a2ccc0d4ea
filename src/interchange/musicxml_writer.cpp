// Writing a chart as MusicXML: one part, a measure per chart measure, rests under the chords.
#include "interchange/musicxml_writer.h"

#include <algorithm>

#include "interchange/chart_lines.h"
#include "interchange/musicxml_chords.h"

namespace vamplet {

namespace {

// Works byte by byte on the UTF-8 form; bytes of multi-byte characters never equal these ASCII
// characters, so they pass through unchanged.
std::string Escaped(const Text& text) {
  std::string out;
  for (const char c : ToUtf8(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Each call makes one direction above the staff; MusicXmlText writes these before the measure's
// first harmony, so they attach to its start.
std::string Words(const Text& text) {
  return "      <direction placement=\"above\"><direction-type><words>" + Escaped(text) +
         "</words></direction-type></direction>\n";
}

// Rests filling `beats` beats, the longest first.
std::string Rests(int beats, int beatType) {
  // Both tables run longest first, so the first entry not longer than what is left is the largest
  // rest that fits: 5 beats in 12/8 gives a dotted quarter (3) then a quarter (2); 0 beats gives
  // an empty string.
  struct Rest {
    int beats;
    const char* type;
    bool dot;
  };
  static constexpr Rest kQuarterBeats[] = {
      {4, "whole", false}, {3, "half", true}, {2, "half", false}, {1, "quarter", false}};
  static constexpr Rest kEighthBeats[] = {{8, "whole", false},  {6, "half", true},
                                          {4, "half", false},   {3, "quarter", true},
                                          {2, "quarter", false}, {1, "eighth", false}};
  std::string xml;
  while (beats > 0) {
    const Rest* rest = nullptr;
    if (beatType == 8) {
      for (const Rest& r : kEighthBeats)
        if (!rest && r.beats <= beats) rest = &r;
    } else {
      for (const Rest& r : kQuarterBeats)
        if (!rest && r.beats <= beats) rest = &r;
    }
    // The duration equals the beats because divisions make one beat-type unit worth one division:
    // 1 per quarter in 4/4, 2 per quarter in 12/8.
    xml += "      <note><rest/><duration>" + std::to_string(rest->beats) +
           "</duration><voice>1</voice><type>" + rest->type + "</type>" +
           (rest->dot ? "<dot/>" : "") + "</note>\n";
    beats -= rest->beats;
  }
  return xml;
}

}  // namespace

std::string MusicXmlText(const SongRecord& song) {
  const int beats = std::clamp<int>(song.Beats, 1, 16);
  // Of the clamped counts, only 12 is written as eighths (12/8); every other count is over a
  // quarter.
  const int beatType = beats == 12 ? 8 : 4;
  // The metronome counts quarters, so in 12/8 a tempo of 120 becomes 120 * 4 / 8 = 60; a tempo of
  // zero or less is written as 120.
  const int tempo = song.Tempo > 0 ? song.Tempo * 4 / beatType : 120;
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
      "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
      "\"http://www.musicxml.org/dtds/partwise.dtd\">\n"
      "<score-partwise version=\"4.0\">\n  <work><work-title>" +
      Escaped(song.Title) + "</work-title></work>\n  <identification>\n";
  if (!IsBlank(song.Composer))
    xml += "    <creator type=\"composer\">" + Escaped(song.Composer) + "</creator>\n";
  xml +=
      "    <encoding><software>Vamplet</software></encoding>\n  </identification>\n"
      "  <part-list><score-part id=\"P1\"><part-name>Chords</part-name></score-part></part-list>\n"
      "  <part id=\"P1\">\n";
  // Lines after the last chart measure have no measure to join and are not written.
  std::vector<Text> pending;  // text lines waiting for the next measure
  int number = 0;
  for (const ChartPart& part : SplitChart(song.SongText)) {
    if (!part.isChart) {
      if (!IsBlank(part.text)) pending.push_back(TrimSpaces(part.text));
      continue;
    }
    for (const ChartMeasure& measure : part.measures) {
      xml += "    <measure number=\"" + std::to_string(++number) + "\">\n";
      // Time, key, clef and tempo appear once, in the first measure, and hold for the rest.
      if (number == 1) {
        xml += "      <attributes><divisions>" + std::to_string(beatType == 8 ? 2 : 1) +
               "</divisions><key><fifths>0</fifths></key><time><beats>" +
               std::to_string(beats) + "</beats><beat-type>" + std::to_string(beatType) +
               "</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>\n"
               "      <direction placement=\"above\"><direction-type><metronome><beat-unit>"
               "quarter</beat-unit><per-minute>" +
               std::to_string(tempo) + "</per-minute></metronome></direction-type><sound tempo=\"" +
               std::to_string(tempo) + "\"/></direction>\n";
      }
      for (const Text& line : pending) xml += Words(line);
      pending.clear();
      if (!IsBlank(measure.brace)) xml += Words(TrimSpaces(measure.brace));
      int rest = 0;  // beats waiting for their rest
      // Beats beyond `beats` in the measure are never read. The beat that carries a chord starts
      // the rest under it. In 4/4 with chords on beats 0 and 2: no rest, harmony, then a half
      // rest, harmony, then a half rest at the end.
      for (int beat = 0; beat < beats; ++beat) {
        const std::string harmony =
            static_cast<size_t>(beat) < measure.beats.size()
                ? HarmonyXml(TrimSpaces(measure.beats[static_cast<size_t>(beat)]), "      ")
                : std::string();
        if (harmony.empty()) {
          ++rest;
          continue;
        }
        xml += Rests(rest, beatType) + harmony;
        rest = 1;
      }
      // A measure with no chords gets rests for all its beats, so every measure's durations add up
      // to `beats`.
      xml += Rests(rest, beatType) + "    </measure>\n";
    }
  }
  xml += "  </part>\n</score-partwise>\n";
  return xml;
}

}  // namespace vamplet
