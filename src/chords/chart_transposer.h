// Moving the chords written in a chart by semitones.
#pragma once

#include <cstdint>
#include <vector>

#include "chords/chord_types.h"
#include "chords/spelling.h"
#include "core/text.h"

namespace vamplet {

// One chord of a chart rewritten: `length` characters from `start` (0-based, in the chart's
// own text) become `text`.
struct ChordEdit {
  int32_t start = 0;
  int32_t length = 0;
  Text text;
};

// The edits that move every chord of the chart lines by `semitones`, black keys spelt with
// `accidentals`, in text order. A chord is a beat's text as the scanner reads it (outside
// braces, between bars and commas) that is a root, a known chord type and perhaps "/" and a
// bass note; the bass note moves too. Words that are no chord, brace text, lyric lines and
// all spacing are left alone, and the case of each letter is kept.
std::vector<ChordEdit> TransposeChartEdits(const Text& chart, int semitones,
                                           Accidentals accidentals, const ChordTypeTable& types);

// `chart` with `edits` (in text order, not overlapping) applied.
Text ApplyChordEdits(const Text& chart, const std::vector<ChordEdit>& edits);

}  // namespace vamplet
