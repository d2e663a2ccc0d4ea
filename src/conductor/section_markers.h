// The section words of a measure's brace text: which arrangement section plays from there.
#pragma once

#include <vector>

#include "core/text.h"

namespace vamplet {

// The sections a chart can name. Fill means the fill into the main playing at the time.
enum class Section {
  Intro1,
  Intro2,
  Intro3,
  Intro4,
  MainA,
  MainB,
  MainC,
  MainD,
  Fill,
  Break,
  Ending1,
  Ending2,
  Ending3,
  Ending4,
};
constexpr int kSectionCount = 14;

// The sections named in `brace`, in the order written, without regard to case: "Intro",
// "Intro 2" ... "Intro 4" (or "Intro A" ... "Intro D", as Yamaha names them), "Main A" ...
// "Main D", "Fill", "Break", "Ending", "Ending 2" ... "Ending 4" (or "Ending A" ...
// "Ending D"). Other words (remarks, the F of the fill clicks) are passed over.
std::vector<Section> ParseSectionMarkers(const Text& brace);

// "Intro 1", "Main A", "Fill", "Ending 4": how the window and the notices name a section.
Text SectionName(Section section);

// Fill and Break play from the moment the keyboard receives them to the end of that
// measure; the other sections wait for the next bar line.
bool PlaysWithinItsMeasure(Section section);
bool IsMain(Section section);

}  // namespace vamplet
