// Reading section words out of a measure's brace text.
#include "conductor/section_markers.h"

#include <gtest/gtest.h>

#include <vector>

namespace vamplet {
namespace {

using S = Section;

TEST(SectionMarkersTest, WordsCaseSeveralMarkersAndUnknownWords) {
  struct Case {
    const char32_t* brace;
    std::vector<Section> sections;
  } cases[] = {
      {U"", {}},
      {U"F", {}},  // the fill clicks' letter is no marker
      {U"Intro", {S::Intro1}},
      {U"intro 2", {S::Intro2}},
      {U"INTRO3", {S::Intro3}},
      {U"Intro 1", {S::Intro1}},
      {U"Intro 4", {S::Intro4}},
      {U"Intro D", {S::Intro4}},  // as Yamaha names it, not Intro A and a stray D
      {U"intro b", {S::Intro2}},
      {U"Intro 5", {S::Intro1}},  // no fifth intro: the number is another word
      {U"Intro E", {S::Intro1}},
      {U"Main A", {S::MainA}},
      {U"main b", {S::MainB}},
      {U"MAIN C", {S::MainC}},
      {U"Main D", {S::MainD}},
      {U"Main E", {}},
      {U"Main", {}},
      {U"Fill", {S::Fill}},
      {U"fill F", {S::Fill}},
      {U"Break", {S::Break}},
      {U"Ending", {S::Ending1}},
      {U"ending 2", {S::Ending2}},
      {U"Ending3", {S::Ending3}},
      {U"Ending D", {S::Ending4}},
      {U"ending 4", {S::Ending4}},
      {U"Main B Fill", {S::MainB, S::Fill}},
      {U"Fill, then Main C", {S::Fill, S::MainC}},
      {U"Intro;Main A", {S::Intro1, S::MainA}},
      {U"verse 2 - softly", {}},
      {U"Mainstream Filler Breaker", {}},  // words are whole words
      {U"chorus Main  A x2", {S::MainA}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSectionMarkers(c.brace), c.sections) << ToUtf8(c.brace);
  }
}

}  // namespace
}  // namespace vamplet
