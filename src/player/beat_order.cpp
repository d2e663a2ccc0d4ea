// The order of a performance's beats across count-ins, passes and repeats.
#include "player/beat_order.h"

namespace vamplet {

int PassRules::CountInBeats(int pass) const {
  if (!intro || following) return 0;
  // A seamless repeat runs on without counting in again.
  return pass > 0 && Seamless() ? 0 : beats;
}

BeatPlace BeatOrder::PassStart(int pass) const {
  return {rules_.CountInBeats(pass) > 0, first_, 1, pass};
}

std::optional<BeatPlace> BeatOrder::After(const BeatPlace& at) const {
  if (first_ < 0 || last_ < first_ || rules_.beats <= 0) return std::nullopt;
  if (at.countIn) {
    if (at.beat < rules_.CountInBeats(at.pass))
      return BeatPlace{true, at.measure, at.beat + 1, at.pass};
    return BeatPlace{false, first_, 1, at.pass};
  }
  if (at.beat < rules_.beats) return BeatPlace{false, at.measure, at.beat + 1, at.pass};
  if (at.measure >= first_ && at.measure < last_)
    return BeatPlace{false, at.measure + 1, 1, at.pass};
  if (!rules_.repeat) return std::nullopt;
  return PassStart(at.pass + 1);
}

}  // namespace vamplet
