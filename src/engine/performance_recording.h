// A performance recorded instead of shown: the engine without windows, the recorder standing
// for its chart box and key markers, and for its ports unless a real output is given.
#pragma once

#include <functional>
#include <string>

#include "core/outcome.h"
#include "engine/engine.h"
#include "engine/headless_seams.h"
#include "player/play_clock.h"
#include "player/play_recorder.h"

namespace vamplet {

class PerformanceRecording {
 public:
  // MIDI goes to `output`, or to the recorder when there is none.
  PerformanceRecording(PlayClock& clock, MidiOutService* output = nullptr);
  PerformanceRecording(const PerformanceRecording&) = delete;
  PerformanceRecording& operator=(const PerformanceRecording&) = delete;

  // Presses Play on the current song with the chart's selection at `selStart`/`selLength`,
  // recording from there; returns when the performance ends. The reason, when the song
  // cannot be played. With `stream` the events go to it as they come instead of being kept.
  Outcome Play(int32_t selStart, int32_t selLength,
               std::function<void(const PlayEvent&)> stream = {});
  // The recorded events as a Standard MIDI File of the current song.
  std::string Smf();

  Engine& engine() { return engine_; }
  PlayRecorder& recorder() { return recorder_; }
  // What the engine and the ports would have shown in boxes.
  CapturingDialogs& dialogs() { return seams_.dialogs; }

 private:
  HeadlessSeams seams_;
  PlayRecorder recorder_;
  Engine engine_;
};

}  // namespace vamplet
