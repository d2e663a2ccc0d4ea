// The stage view's description of the current song, its set list and the learned pedal.
#include "engine/stage_song.h"

#include "chords/song_key.h"

namespace vamplet {

// Forwards to the engine.
Text StepTitle(Engine& engine, int direction) { return engine.StepTitle(direction); }

StageSong DescribeStage(Engine& engine) {
  StageSong stage;
  // With no current song, the title, chart, tempo, beats and key keep their defaults.
  if (const SongRecord* song = engine.songs().Current(); song != nullptr) {
    stage.title = song->Title;
    stage.chart = song->SongText;
    stage.tempo = song->Tempo;
    stage.beats = song->Beats;
    stage.key = SongKey(song->Info, song->SongText);
  }
  stage.transpose = engine.preferences().transpose;
  stage.slashChords = engine.conductor().ExactChords();
  stage.keyboard = ProfileCaption(engine.conductor().Profile());
  // With an empty set list, the set-list entry and length keep their defaults.
  if (!engine.setList().empty()) {
    stage.setListEntry = engine.SetListEntry() + 1;
    stage.setListLength = static_cast<int>(engine.setList().titles().size());
  }
  stage.nextTitle = StepTitle(engine, +1);
  stage.playMode = engine.player().Playing;
  stage.following = engine.preferences().followKeyboardClock;
  // The play control caption is set only when a remote control is assigned to PlayStop.
  if (const std::optional<RemoteControl> pedal =
          engine.remoteControls().Assigned(RemoteAction::PlayStop))
    stage.playControl = pedal->Caption();
  return stage;
}

}  // namespace vamplet
