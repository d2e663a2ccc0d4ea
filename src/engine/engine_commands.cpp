// The program's module: the commands that change the collection and tell the listener, those
// that hand a change to one part, and the parts lent to the dialogs and runs that use them.
#include "engine/engine.h"

namespace vamplet {

// Runs the command first and only then compares the collection state, so the listener hears of a
// change once, after the command's own steps. A command that leaves the file name, the read-only
// state and the changed mark as they were tells nothing.
void Engine::Telling(const std::function<void()>& command) {
  command();
  TellCollectionState();
}

// A file command may end without replacing or saving the collection, which tells nothing by
// itself: a failed save, or one the user cancelled.
void Engine::NewFile() {
  Telling([this] { files_.NewFile(); });
}
void Engine::OpenFile() {
  Telling([this] { files_.OpenFile(); });
}
void Engine::SaveFile() {
  Telling([this] { files_.SaveFile(); });
}
void Engine::SaveFileAs() {
  Telling([this] { files_.SaveFileAs(); });
}
void Engine::AddSong() {
  Telling([this] { editor_.AddSong(); });
}

void Engine::EditSong(const std::function<void(SongEditor&, ValueDrag&)>& edit) {
  // The edit is captured by reference, which holds because Telling runs it before returning.
  Telling([&] { edit(editor_, drag_); });
}

void Engine::EditSongs(const std::function<void(SongCollection&)>& edit) {
  // An import or other change of the whole collection goes through Telling too, so a change of the
  // changed mark reaches the window's title.
  Telling([&] { edit(songs_); });
}

void Engine::SetRecoveryFolder(const Text& folder) { recovery_.SetFolder(folder); }

void Engine::TellCollectionState() {
  // The file name is trimmed of spaces, so a name that differs only by surrounding spaces counts
  // as the same state and tells nothing.
  const CollectionState now{TrimSpaces(settings_.ChordFileName), files_.ReadOnly(),
                            songs_.FileChanged};
  // told_ is empty until the first call, so the first call always tells the listener, even when
  // the collection is unchanged.
  if (told_ == now) return;
  told_ = now;
  seams_.listener.CollectionStateChanged();
}

// Unlike the file commands, this does not go through Telling: a change of ChordFileName made here
// reaches the title only at the next TellCollectionState.
void Engine::ChangeSettings(const std::function<void(Settings&)>& change) { change(settings_); }

void Engine::ChangePreferences(const std::function<void(Preferences&)>& change) {
  change(preferences_);
}

Text Engine::StepTitle(int direction) {
  // A copy steps, so the set list keeps its place until the step is taken.
  SetList list = setList_;
  // A song number of 0 means there is no step in that direction, such as Next on the last entry.
  const int16_t song =
      list.empty() ? StepSongList(songs_, direction) : list.Step(songs_, direction);
  // Songs is indexed by the song number itself, so song 3 reads Songs[3]; 0 gives the empty title.
  return song == 0 ? Text() : songs_.Songs[static_cast<size_t>(song)].Title;
}

int Engine::SetListEntry() { return setList_.CurrentEntry(songs_); }

SpelledChord Engine::ChordPlaying() const {
  return conductor_.SoundingChord();
}

void Engine::HoldOnly(const SongRecord& song) { songs_.HoldOnly(song); }

void Engine::ChooseSong(int16_t index) {
  // CurrentSong is set before ShowSong so that the display reads the newly chosen index.
  songs_.CurrentSong = index;
  songs_.ShowSong();
}

void Engine::TogglePlay() { player_.TogglePlay(); }
void Engine::Abort() { player_.Abort(); }
Outcome Engine::CheckPlayable() { return player_.CheckPlayable(); }
void Engine::SetPlayableAdvice(Player::PlayableAdvice advice) {
  player_.SetPlayableAdvice(std::move(advice));
}
// Replaces any callback given earlier; only one is kept.
void Engine::WhenEndedByItself(std::function<void()> ended) { endedByItself_ = std::move(ended); }
void Engine::WatchPositions(std::function<void(const PlayPosition&)> watch) {
  // Assigning replaces any earlier watcher of positions; the same holds for notices below.
  player_.onPosition = std::move(watch);
}
void Engine::WatchNotices(std::function<void(const Text&)> watch) {
  player_.onNotice = std::move(watch);
}

std::vector<SongListEntry> Engine::SongList() { return editor_.BuildSongList(); }

void Engine::ChoosePort(int index) { midi_.ChoosePort(index); }
void Engine::ChooseChannel(int index) { midi_.ChooseChannel(index); }
void Engine::RefreshPorts() { midi_.RefreshPorts(); }
void Engine::OpenPorts() { midi_.OpenMidiPorts(); }

void Engine::ClosePorts() {
  // The chord port is closed first, then the click port, the two that OpenPorts opens.
  midi_.CloseChordPort();
  midi_.CloseClickPort();
}

void Engine::UseMidi(const std::function<void(Midi&)>& use) { use(midi_); }

void Engine::RefreshControlInputs() { controlInput_.Refresh(); }
void Engine::ChooseControlInput(int index) { controlInput_.Choose(index); }

void Engine::UseRemote(const std::function<void(RemoteControls&, ControlInput&)>& use) {
  use(remoteControls_, controlInput_);
}

// The same write the autosave makes on its timer, done at once, with its outcome returned to the
// caller.
Outcome Engine::WriteRecoveryNow() { return autosave_.WriteNow(); }

void Engine::UseRecovery(const std::function<void(RecoveryCommands&)>& use) {
  use(recoveryCommands_);
}

void Engine::ShowKeyboardClockOn(KeyboardClockDisplay* display) { follower_.SetDisplay(display); }
void Engine::FollowClockFrom(ClockInput& input) { follower_.UseInput(input); }
// Goes back to clockInbox_, the keyboard's clock as the control input delivers it.
void Engine::UseOwnClockInput() { follower_.UseInput(clockInbox_); }
void Engine::Transport(const ClockMessage& message) { follower_.Transport(message); }
void Engine::SetNotesWithChordMessages(bool on) { conductor_.SetNotesWithChordMessages(on); }

}  // namespace vamplet
