// Written measures with their form, laid out as a chart in the order they are played.
#pragma once

#include <vector>

#include "core/text.h"
#include "interchange/chart_builder.h"
#include "interchange/form_unroller.h"

namespace vamplet {

// Ends a measure's words when its last word goes on in the next measure.
constexpr char32_t kSungOn = U'\u00AD';

struct WrittenMeasure {
  ChartMeasure chart;
  FormMeasure form;
  Text number;               // the measure's name in reports: "12", or a score's own number
  std::vector<Text> above;   // text lines shown above the chart line that holds it
  std::vector<Text> lyrics;  // the words sung in it, by verse
};

// Adds `written` to `song` as played (see UnrollForm), four measures to a chart line with
// the line's words under it (the verse of the pass where the measure has one). A measure
// reached by a jump that starts without a chord gets the chord that sounds there as written.
// Problems of the form go to `skipped` as "Title: measure 12: ...". Returns false, adding
// nothing, when the song would be longer than kMostImportedMeasures.
bool AddPlayedMeasures(SongBuilder& song, const std::vector<WrittenMeasure>& written,
                       std::vector<Text>& skipped);

}  // namespace vamplet
