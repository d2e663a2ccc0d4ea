// The form of a chart as written (repeats, endings, segno, coda, fine, D.C. and D.S.) and the
// order its measures are played in.
#pragma once

#include <optional>
#include <vector>

#include "core/text.h"

namespace vamplet {

enum class JumpKind { None, DaCapo, DalSegno };
// Where the pass after a jump ends: at the end, at the Fine, or by leaving for the coda.
enum class JumpGoal { End, Coda, Fine };

struct Jump {
  JumpKind kind = JumpKind::None;
  JumpGoal goal = JumpGoal::End;
  int ending = 0;  // "al 2nd ending": the ending taken after the jump; 0 the last one
};

// What one written measure says about the form. Marks at a measure's start (a forward repeat,
// a segno, the coda) take effect before it; the others after it.
struct FormMeasure {
  bool repeatStart = false;
  bool repeatEnd = false;
  int times = 0;             // how often the repeat ending here is played in all; 0: twice
  std::vector<int> endings;  // the passes this measure's ending is played on; empty: no ending
  bool segno = false;
  bool coda = false;      // the coda starts here
  bool toCoda = false;    // the pass after an "al Coda" jump leaves for the coda after this
  bool codaSign = false;  // a coda sign whose role its place tells (iReal's "Q")
  bool fine = false;      // the pass after an "al Fine" jump ends after this measure
  Jump jump;              // taken once, after this measure's own repeat is done
};

struct FormProblem {
  size_t measure = 0;  // the written measure, counted from 0
  Text text;           // what was wrong and how it is played, without the measure
};

struct PlayedMeasure {
  size_t measure = 0;  // the written measure
  int pass = 1;        // the pass of the repeat it is in, counted from 1
};

struct PlayedForm {
  std::vector<PlayedMeasure> order;
  std::vector<FormProblem> problems;
  bool tooLong = false;  // the order would pass `mostMeasures`; it stops there
};

// The measures in the order they are played. A backward repeat goes back to the forward
// repeat that matches it (or to the start, or to the measure after the last repeat) and is
// played `times` times, at least as often as its endings count; each pass plays the endings
// that name it. A D.C. or D.S. is taken once, after the last pass of a repeat ending on its
// measure; the pass after it takes no repeat and plays the last ending (or the one it names),
// up to the Fine, or up to the To Coda sign and then on at the coda, where repeats count
// again. What cannot be resolved is reported and played as written.
PlayedForm UnrollForm(const std::vector<FormMeasure>& measures, size_t mostMeasures);

// The jump that words such as "D.S. al Coda", "D.C. al Fine", "Da Capo" or
// "D.S. al 2nd End." ask for, in any case; nothing when they ask for none.
std::optional<Jump> JumpOfWords(const Text& words);

// "D.S. al Coda", as reports name a jump.
Text JumpName(const Jump& jump);

// The marks that words alone may stand for: "Fine", "To Coda", "Coda", "Segno".
enum class FormWord { None, Fine, ToCoda, Coda, Segno };
FormWord FormWordOf(const Text& words);

}  // namespace vamplet
