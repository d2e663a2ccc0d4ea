// The tempo and beats labels' drags: press, move up or down, release.
#pragma once

#include <cstdint>

#include "songs/song_collection.h"

namespace vamplet {

// Which label a drag belongs to; the numbers are the values of DragLabel.
constexpr int16_t kDragTempo = 1;
constexpr int16_t kDragBeats = 3;

// One drag state shared by both labels, so only one drag runs at a time. The mouse
// positions are vertical offsets in twips within the pressed label.
class ValueDrag {
 public:
  explicit ValueDrag(SongCollection& songs) : songs_(songs) {}

  void BeginTempoDrag(float y);
  void MoveTempoDrag(float y);
  void EndTempoDrag(float y);
  void BeginBeatsDrag(float y);
  void MoveBeatsDrag(float y);
  void EndBeatsDrag(float y);
  // The keyboard's way: `steps` up (negative: down), as a drag over that many steps.
  void StepTempo(int steps);
  void StepBeats(int steps);
  // A typed tempo: any tempo that plays (kPlayableTempo), beyond the drag's range. False,
  // with nothing changed, for one outside it; only a new value marks the collection changed.
  bool EnterTempo(long tempo);

  float DragStartY = 0;
  int16_t DragStartValue = 0;
  int16_t DragLabel = 0;
  bool Dragging = false;

 private:
  struct Label;
  static const Label kTempo;
  static const Label kBeats;
  void MouseDown(const Label& label, float y);
  void MouseMove(const Label& label, float y);
  void MouseUp();
  void Step(const Label& label, int steps);

  SongCollection& songs_;
};

}  // namespace vamplet
