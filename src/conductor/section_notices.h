// What the status bar tells a player once when a chart's section words cannot do what they
// say: nothing under Generic, or a section the chosen keyboard has no message for.
#pragma once

#include <set>
#include <utility>

#include "conductor/keyboard_profiles.h"
#include "core/text.h"

namespace vamplet {

class SectionNotices {
 public:
  // As `chart` starts to play under `profile`: the sentence not yet given in this run, or an
  // empty text. Under Generic it is said once, for the first chart with section words; under
  // a profile each section it cannot send is named once.
  Text BeforePlay(const Text& chart, KeyboardProfile profile);

 private:
  bool toldGeneric_ = false;
  std::set<std::pair<KeyboardProfile, Section>> toldUnsendable_;
};

}  // namespace vamplet
