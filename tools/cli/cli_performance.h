// The engine wired up without a window: one song of a chord file played on a given clock.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/performance_recording.h"
#include "performance_options.h"
#include "player/clock_input.h"
#include "player/play_clock.h"
#include "player/play_recorder.h"
#include "player/virtual_clock.h"

namespace vamplet {

// The engine without windows: the recorder stands for the chart box and the key markers;
// MIDI goes to `output`, which is the recorder itself for a run that only records.
class CliPerformance {
 public:
  CliPerformance(const PerformanceOptions& options, PlayClock& clock, MidiOutService* output);

  // Records into `stream` event by event instead of keeping the events (Record and
  // RecordFollowing).
  void StreamEvents(std::function<void(const PlayEvent&)> stream) { stream_ = std::move(stream); }
  // Takes these songs instead of reading the chord file of the options.
  void UseSongs(std::vector<SongRecord> songs);
  // Reads the chord file (or takes the songs given) and takes the chosen song. Returns the exit
  // status of a failure (1 the file cannot be read, 2 no such song) after printing why, or 0.
  int Load();
  // Opens the ports: the chord port on menu item `portItem` (0 none), and the click port when
  // clicks are asked for.
  void OpenPorts(int portItem);
  void ClosePorts();
  // Presses Play with the selection of the options; returns when the performance ends.
  // Returns false, after printing why, when the song cannot be played.
  bool Play();
  // Prints the messages the engine or the ports would have shown in boxes, and forgets them.
  void ReportMessages();
  // Prints, once per chord name, each chord of the song that plays as a major chord because
  // its type is unknown, as the window's status bar says it.
  void ReportUnknownChords();
  // A run that records instead of sounding: loads the song, takes the recorder as the chord
  // port, has `clock` press Stop at the --stop-at time and plays. Returns 0, or the exit
  // status of a failure after printing why.
  int Record(VirtualClock& clock);
  // The same run following a keyboard's clock given as `messages` on the virtual clock.
  int RecordFollowing(VirtualClock& clock, std::vector<ClockMessage> messages);

  Engine& engine() { return engine_; }
  PlayRecorder& recorder() { return recording_.recorder(); }
  const SongRecord& song() { return *engine_.songs().Current(); }

  // The recorded performance as a Standard MIDI File.
  std::string Smf() { return recording_.Smf(); }

 private:
  PerformanceOptions options_;
  std::optional<std::vector<SongRecord>> givenSongs_;
  std::function<void(const PlayEvent&)> stream_;
  PerformanceRecording recording_;
  Engine& engine_;
};

}  // namespace vamplet
