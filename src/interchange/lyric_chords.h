// Chords written into lyrics ("[C]words") and chord lines over lyrics, as chart measures.
#pragma once

#include <optional>
#include <vector>

#include "core/text.h"
#include "interchange/chart_builder.h"

namespace vamplet {

// What one lyric line with [chords] gives: its measures and its lyrics, or only a mark when
// the line holds nothing but a name in brackets ("[Chorus]", "[*Rit.]").
struct LyricChords {
  std::vector<ChartMeasure> measures;
  Text lyrics;
  std::optional<Text> mark;
};

// Each chord starts a measure of its own and lasts until the next chord; chords side by side
// ("[G][D]") share a measure, spread over its `beats` like grid cells. "[(E)]", an optional
// chord, is played; "[N.C.]" stops the chord. Chords are moved by `transpose` semitones;
// at most `room` measures are read, so a line cannot outgrow the measure limit. Chords not
// played as written go to `approximations`.
LyricChords ReadInlineChords(const Text& line, int beats, int transpose, size_t room,
                             std::vector<Text>& approximations);

// Plain text: a line of chord names only, with "|" for bars if the writer gave any.
bool IsChordLine(const Text& line);

// Its measures: with bars, the chords between two bars share a measure ("/" holds a beat);
// without, every chord is a measure and "%" repeats the measure before.
std::vector<ChartMeasure> ReadChordLine(const Text& line, int beats, int transpose,
                                        std::vector<Text>& approximations);

// The words of `line` between spaces and tabs; with `keepBraces`, a space between braces
// stays inside its word, so a grid cell's "{text with spaces}" is one word.
std::vector<Text> SpaceSeparated(const Text& line, bool keepBraces = false);

}  // namespace vamplet
