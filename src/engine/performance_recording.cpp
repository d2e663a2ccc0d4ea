// A performance recorded instead of shown, for the MIDI file export and the command line.
#include "engine/performance_recording.h"

#include "player/smf_writer.h"

namespace vamplet {

PerformanceRecording::PerformanceRecording(PlayClock& clock, MidiOutService* output)
    : recorder_(clock, Text()),
      engine_(seams_.For(recorder_, recorder_, clock, output ? *output : recorder_)) {
  // The recorder asks the engine for the chord being voiced, so what it records matches what the
  // conductor sounds.
  recorder_.SetChordSource([this] { return engine_.ChordPlaying(); });
}

Outcome PerformanceRecording::Play(int32_t selStart, int32_t selLength,
                                   std::function<void(const PlayEvent&)> stream) {
  // A song that cannot be played returns before the recorder is touched, so its earlier events
  // stay.
  if (const Outcome playable = engine_.CheckPlayable(); playable.failed()) return playable;
  recorder_.SelectChart(selStart, selLength);
  // Each Play records from an empty list, so Smf holds only the latest performance.
  recorder_.Clear();
  if (stream) recorder_.StreamTo(std::move(stream));
  engine_.TogglePlay();
  return Outcome::Done();
}

std::string PerformanceRecording::Smf() {
  // Requires a current song, since Current() is dereferenced without a check.
  const SongRecord& song = *engine_.songs().Current();
  SmfSong smf;
  smf.title = song.Title;
  smf.chart = song.SongText;
  smf.tempo = song.Tempo;
  smf.beats = song.Beats;
  return BuildSmf(recorder_.Events(), smf);
}

}  // namespace vamplet
