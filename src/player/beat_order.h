// The order a performance plays its beats in: each pass's count-in, its measures beat by beat,
// and what follows a pass's last beat. The player takes its pass decisions from these rules
// and the stage view looks ahead with the same order.
#pragma once

#include <optional>

namespace vamplet {

// How the passes of a performance follow each other, as the settings give them.
struct PassRules {
  int beats = 4;
  bool repeat = false;
  // Settings > Seamless repeat; it acts only with Repeat.
  bool seamless = false;
  // Intro ticks.
  bool intro = false;
  // On the keyboard's clock: the keyboard counts in if it wants to, and its beat runs on
  // from one pass into the next.
  bool following = false;

  // The next pass follows the last beat on the running clock, without Stop or Start.
  bool Seamless() const { return repeat && seamless; }
  // The beats counted in before pass `pass` (0 the first).
  int CountInBeats(int pass) const;
};

// One beat of a performance: a count-in beat before the pass's first measure, or beat `beat`
// of measure `measure` (its index among the chart's measures).
struct BeatPlace {
  bool countIn = false;
  int measure = 0;
  int beat = 1;
  int pass = 0;
};

// Steps through the beats a performance plays, each pass over measures first..last.
class BeatOrder {
 public:
  BeatOrder(const PassRules& rules, int first, int last)
      : rules_(rules), first_(first), last_(last) {}

  // The beat after `at`; none when the performance ends with it.
  std::optional<BeatPlace> After(const BeatPlace& at) const;

 private:
  // The first beat of pass `pass`: its count-in's first, or its first measure's.
  BeatPlace PassStart(int pass) const;

  PassRules rules_;
  int first_;
  int last_;
};

}  // namespace vamplet
