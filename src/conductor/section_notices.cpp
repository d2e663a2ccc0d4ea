// The once-a-run notices about section words.
#include "conductor/section_notices.h"

#include <algorithm>
#include <vector>

#include "chords/chart_measures.h"

namespace vamplet {

namespace {

// The sections the chart names, each once, in the order of their first word.
std::vector<Section> SectionsOf(const Text& chart) {
  std::vector<Section> sections;
  ReadEveryMeasure(chart, false, [&](const Measure& measure) {
    for (const Section section : ParseSectionMarkers(measure.brace))
      if (std::find(sections.begin(), sections.end(), section) == sections.end())
        sections.push_back(section);
  });
  return sections;
}

Text NameList(const std::vector<Section>& sections) {
  Text names;
  for (const Section section : sections) names += (names.empty() ? U"" : U", ") + SectionName(section);
  return names;
}

}  // namespace

Text SectionNotices::BeforePlay(const Text& chart, KeyboardProfile profile) {
  if (profile == KeyboardProfile::Generic) {
    if (toldGeneric_) return {};
    const std::vector<Section> sections = SectionsOf(chart);
    if (sections.empty()) return {};
    toldGeneric_ = true;
    return U"The section words of this chart (" + NameList(sections) +
           U") do nothing with the keyboard Generic; Settings > Keyboard lets them switch your "
           U"keyboard's sections.";
  }
  std::vector<Section> unsendable;
  for (const Section section : SectionsOf(chart))
    if (!CanSend(profile, section) && toldUnsendable_.insert({profile, section}).second)
      unsendable.push_back(section);
  if (unsendable.empty()) return {};
  const bool one = unsendable.size() == 1;
  return ProfileCaption(profile) + U" has no message for " + NameList(unsendable) +
         (one ? U": that section word is passed over." : U": those section words are passed over.");
}

}  // namespace vamplet
