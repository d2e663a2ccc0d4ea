// The tempo and beats drags: the value follows the whole distance from the press.
#include "songs/value_drag.h"

#include <atomic>
#include <cmath>

#include "songs/song_ranges.h"

namespace vamplet {

namespace {

// A mouse held far off the label (capture keeps reporting it) must not overflow the
// distance; beyond this many twips every value is clamped anyway.
constexpr double kMaxDistance = 1.0e7;

// Rounds to the nearest whole number, a half going to the even neighbour, whatever
// floating-point rounding mode is in force.
long RoundHalfEven(double d) {
  const double lower = std::floor(d);
  const double rest = d - lower;
  long n = static_cast<long>(lower);
  if (rest > 0.5 || (rest == 0.5 && n % 2 != 0)) ++n;
  return n;
}

}  // namespace

struct ValueDrag::Label {
  int16_t id;
  int16_t SongRecord::*field;
  long twipsPerStep;
  ValueRange range;
  void (SongDisplay::*setCaption)(const Text&);
};

const ValueDrag::Label ValueDrag::kTempo{kDragTempo, &SongRecord::Tempo, 30, kTempoDragRange,
                                         &SongDisplay::SetTempoCaption};
const ValueDrag::Label ValueDrag::kBeats{kDragBeats, &SongRecord::Beats, 100, kBeatsDragRange,
                                         &SongDisplay::SetBeatsCaption};

void ValueDrag::BeginTempoDrag(float y) { MouseDown(kTempo, y); }
void ValueDrag::MoveTempoDrag(float y) { MouseMove(kTempo, y); }
void ValueDrag::EndTempoDrag(float) { MouseUp(); }
void ValueDrag::BeginBeatsDrag(float y) { MouseDown(kBeats, y); }
void ValueDrag::MoveBeatsDrag(float y) { MouseMove(kBeats, y); }
void ValueDrag::EndBeatsDrag(float) { MouseUp(); }

void ValueDrag::MouseDown(const Label& label, float y) {
  const SongRecord* song = songs_.Current();
  if (song == nullptr) return;
  DragStartY = y;
  DragStartValue = song->*label.field;
  DragLabel = label.id;
  Dragging = true;
}

void ValueDrag::MouseMove(const Label& label, float y) {
  if (!Dragging || DragLabel != label.id) return;
  SongRecord* song = songs_.Current();
  if (song == nullptr) return;
  const float distance = DragStartY - y;
  if (std::isnan(distance)) return;
  const long d = RoundHalfEven(std::fmax(-kMaxDistance, std::fmin(kMaxDistance, distance)));
  long v = DragStartValue + d / label.twipsPerStep;
  if (v < label.range.lowest) v = label.range.lowest;
  if (v > label.range.highest) v = label.range.highest;
  (songs_.display().*label.setCaption)(NumberText(v));
  // Playback reads the tempo on its timing thread while the drag goes on.
  std::atomic_ref<int16_t>(song->*label.field)
      .store(static_cast<int16_t>(v), std::memory_order_relaxed);
  songs_.MarkChanged();
}

void ValueDrag::MouseUp() { Dragging = false; }

void ValueDrag::StepTempo(int steps) { Step(kTempo, steps); }

bool ValueDrag::EnterTempo(long tempo) {
  SongRecord* song = songs_.Current();
  if (song == nullptr || !kPlayableTempo.Contains(tempo)) return false;
  const auto value = static_cast<int16_t>(tempo);
  songs_.display().SetTempoCaption(NumberText(value));
  std::atomic_ref<int16_t> shared(song->Tempo);
  if (shared.load(std::memory_order_relaxed) == value) return true;
  shared.store(value, std::memory_order_relaxed);
  songs_.MarkChanged();
  return true;
}
void ValueDrag::StepBeats(int steps) { Step(kBeats, steps); }

void ValueDrag::Step(const Label& label, int steps) {
  // A key pressed during a mouse drag would move the drag's starting point.
  if (Dragging) return;
  // A drag upward over `steps` steps, so keys and mouse reach the same values and limits.
  MouseDown(label, 0);
  MouseMove(label, -static_cast<float>(steps) * static_cast<float>(label.twipsPerStep));
  MouseUp();
}

}  // namespace vamplet
