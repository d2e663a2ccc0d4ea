// The chart scanner and chord parser: reads the chart measure by measure during playback.
#pragma once

#include <array>
#include <cstdint>

#include "chords/chart_view.h"
#include "chords/chord_symbol.h"
#include "chords/chord_types.h"
#include "songs/song_ranges.h"

namespace vamplet {

constexpr int kMaxBeats = kPlayableBeats.highest;

class ChartScanner {
 public:
  ChartScanner(ChartView& view, const ChordTypeTable& types);

  void NextChartLine();
  void ReadMeasure();
  // Parses the chord symbol of `beat` (1..kMaxBeats) into BeatRoot/BeatType; always leaves
  // `text` empty. Beats beyond kMaxBeats are ignored.
  void ParseChord(Text& text, int beat);

  // Positions are 1-based and 32-bit, so charts longer than 32767 characters play too.
  int32_t TextPos = 0;
  Text MeasureText;
  Text BraceText;
  int32_t MeasureStart = 0;
  int32_t MeasureEnd = 0;
  int16_t MeasuresRead = 0;
  bool SeekMode = false;
  // The chord of beat b (counted from 1 as in the chart) is at index b - 1.
  std::array<int16_t, kMaxBeats> BeatRoot{};  // -1 = no chord
  std::array<int16_t, kMaxBeats> BeatType{};
  // Reads "C/E" as C over the bass E; otherwise the slash and what follows leave the chord a
  // major one, as charts have always been read.
  bool ReadSlashChords = false;
  // The accidental written after the root letter (-1 flat, 0 none, +1 sharp), the on-bass
  // pitch class of a slash chord (-1 none) and its accidental.
  std::array<int8_t, kMaxBeats> BeatAccidental{};
  std::array<int16_t, kMaxBeats> BeatBass{};
  std::array<int8_t, kMaxBeats> BeatBassAccidental{};
  int16_t LastRoot = -1;
  int16_t LastType = 0;
  std::array<UnknownType, kMaxBeats> BeatUnknownType{};

 private:
  ChartView& view_;
  const ChordTypeTable& types_;
};

}  // namespace vamplet
