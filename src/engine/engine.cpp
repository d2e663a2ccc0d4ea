// The program's module: start-up, shut-down, and the fingering, text size and help menus.
#include "engine/engine.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>

#include "chordfile/chord_file.h"
#include "chords/song_key.h"
#include "core/safe_file.h"
#include "engine/performance_recording.h"
#include "player/virtual_clock.h"
#include "setlist/set_list_file.h"
#include "songs/last_song.h"

namespace vamplet {

int TextSizeItem(int16_t size) {
  for (size_t i = 0; i < kTextSizes.size(); ++i)
    if (kTextSizes[i] == size) return static_cast<int>(i);
  return -1;
}

int CheckedTextSizeItem(int16_t size) {
  const int item = TextSizeItem(size);
  return item >= 0 ? item : TextSizeItem(kDesignedTextSize);
}

namespace {

class NoMidiInput : public MidiInService {
 public:
  std::vector<std::string> ListPorts() override { return {}; }
  MidiResult Open(const std::string&, Receiver) override { return MidiResult::BadDeviceId; }
  void Close() override {}
};

constexpr int kTempoStep = 5;

}  // namespace

MidiInService& NoControlInput() {
  // It holds no state, so every engine without a control input can share it.
  static NoMidiInput input;
  return input;
}

Engine::Engine(const Seams& seams, MidiInService& controlInputService)
    : songs_(settings_, seams.songDisplay, seams.dialogs),
      performanceChart_(seams.chart, seams.ui),
      performanceMarkers_(seams.markers, seams.ui),
      scanner_(performanceChart_, chordTypes_),
      midi_(seams.midiService, settings_, seams.dialogs),
      voicing_(chordTypes_),
      conductor_(preferences_, settings_, midi_, voicing_, performanceMarkers_),
      player_(songs_, settings_, preferences_, performanceChart_, scanner_, midi_, conductor_,
              seams.clock, seams.performanceHost, seams.playControls, seams.ui, seams.dialogs),
      files_(songs_, settings_, seams.dialogs, recovery_),
      autosave_(songs_, settings_, recovery_, seams.clock),
      settingsKeeper_(seams.clock),
      recoveryCommands_(songs_, settings_, seams.dialogs, files_, recovery_, autosave_),
      editor_(songs_),
      drag_(songs_),
      controlInput_(controlInputService, seams.ui, seams.dialogs),
      clockInbox_(seams.clock, seams.ui),
      follower_(player_, clockInbox_, seams.clock, seams.ui),
      seams_(seams) {
  files_.onCollectionReplaced = [this] {
    autosave_.CollectionReplaced();
    OpenSetList();
    TellCollectionState();
  };
  recoveryCommands_.onRestored = [this] {
    OpenSetList();
    TellCollectionState();
  };
  files_.onSaved = [this](bool renamed) {
    SaveSetList(renamed);
    TellCollectionState();
  };
  files_.UseLock(&fileLock_);
  player_.onEndedByItself = [this] {
    PlayNextSong();
    if (endedByItself_) endedByItself_();
  };
  conductor_.onSectionsChanged = [this](const SectionsNow& now) {
    seams_.ui.Post([this, text = SectionsText(now)] { seams_.listener.SectionsShown(text); });
  };
  controlInput_.SetReceiver([this](uint32_t message) { RemoteMessage(message); });
  player_.SetFollower(&follower_);
  controlInput_.SetClockReceiver([this](uint32_t message) { clockInbox_.Push(message); });
  clockInbox_.SetTransportReceiver([this](const ClockMessage& message) {
    if (seams_.listener.RemoteBlocked()) return;
    follower_.Transport(message);
  });
}

void Engine::Startup() {
  std::error_code error;
  const std::filesystem::path cwd = std::filesystem::current_path(error);
  Startup(error ? Text(U".") : FromUtf8(cwd.string()));
}

void Engine::Startup(const Text& workingDir) {
  ShellWindows& shell = seams_.shell;
  settings_.ProgramDir = workingDir;
  if (settings_.ProgramDir.empty() || settings_.ProgramDir.back() != U'/')
    settings_.ProgramDir += U'/';
  helpFile_ = settings_.ProgramDir + kHelpFileName;
  chordTypes_.InitChordTypes();
  shell.SizeMainWindow();
  shell.BuildKeyboard();
  for (const Text& notice : settingsKeeper_.Load(settings_, preferences_, seams_.settingsDisplay))
    Warn(Outcome::Failed(notice));
  // A size from the menu was chosen in an earlier run: the chart shows it from the start.
  if (TextSizeItem(settings_.TextSize) >= 0) shell.SetChartFontSize(settings_.TextSize);
  // A chord file that another copy of the program has open is read only when the user says.
  if (files_.ClaimAtStart())
    Tell(ReadChordFile(songs_));
  else
    songs_.NewChordFile();
  files_.FollowFileName();
  ShowRememberedSong(songs_, preferences_);
  OpenSetList();
  // What start-up made of the files is no change of this copy's: a copy that changes nothing
  // writes nothing, and one refused the chord file records no other. From here on the window
  // runs events, and what the user changes is written.
  settingsKeeper_.Begin(settings_, StoredPreferences());
  shell.ShowTranspose(preferences_.transpose);
  shell.ShowSongWindow();
  // The window is on screen before the slow steps: listing the devices and starting the
  // built-in synthesizer, which loads its sound font. A port that fails is reported over it.
  midi_.ListPorts();
  midi_.RememberPortName(preferences_.chordPortName);
  midi_.ClampChordPort();
  midi_.OpenMidiPorts();
  remoteControls_.Load(preferences_.remoteControls);
  clockInbox_.SetListening(preferences_.followKeyboardClock);
  controlInput_.Name = preferences_.controlInputName;
  controlInput_.Number = preferences_.controlInputNumber;
  controlInput_.Refresh();
  settingsKeeper_.PortsFound(settings_, StoredPreferences());
  shell.ShowAbout(false);
  TellCollectionState();
  if (!recovery_.Folder().empty()) {
    recovery_.AdoptOlderCopies(settings_.ProgramDir);
    recovery_.ForgetEndedSessions();
    if (const std::vector<RecoveryEntry> left = recovery_.Left(); !left.empty())
      seams_.listener.OfferRecovery(left);
  }
}

bool Engine::Shutdown(bool mayAsk) {
  if (shuttingDown_) return true;
  // A shut-down from inside the playback wait stops the clock until it returns: the chord
  // must not hang and the keyboard's accompaniment not run while the question is open.
  if (player_.Playing) player_.Abort();
  // The song window closes first: its save question may choose the chord file name that the
  // settings file then records.
  if (mayAsk) {
    if (!files_.SongWindowUnload()) return false;
    // Saved or given up by the user's answer: this copy's recovery file goes.
    autosave_.End();
  } else {
    // No one can be asked: the recovery file stays for the next start. Without a recovery
    // folder that can take it, a copy goes to the temporary folder rather than nowhere.
    const bool kept = !recovery_.Folder().empty() && autosave_.WriteNow().ok();
    if (!kept && songs_.FileChanged()) (void)recovery_.Keep(songs_, settings_.ChordFileName);
  }
  shuttingDown_ = true;
  files_.ReleaseFile();
  controlInput_.Close();
  const Outcome written = WriteSettingsFiles();
  if (mayAsk) Warn(written);
  seams_.songDisplay.DiscardSelectionList();
  ClosePorts();
  seams_.shell.Quit();
  return true;
}

void Engine::Exit() { Shutdown(); }

void Engine::ChartEdited(const Text& box) {
  editor_.ChartEdited(box);
  if (player_.Playing) performanceChart_.TakeText();
  TellCollectionState();
}

bool Engine::SaveSession(bool mayAsk) {
  // The session may end without another word, also while the question is open: what is
  // unsaved is in the recovery file first.
  (void)autosave_.WriteNow();
  bool goesOn = true;
  if (mayAsk && songs_.FileChanged()) {
    // The question may stay open for long; see Shutdown.
    if (player_.Playing) player_.Abort();
    goesOn = files_.AskSaveChanges();
  }
  const Outcome written = WriteSettingsFiles();
  if (mayAsk) Warn(written);
  return goesOn;
}

Preferences Engine::StoredPreferences() {
  Preferences stored = preferences_;
  stored.chordPortName = midi_.ChosenPortName();
  stored.controlInputName = controlInput_.Name;
  stored.controlInputNumber = controlInput_.Number;
  stored.remoteControls = remoteControls_.Save();
  RememberShownSong(songs_, stored);
  return stored;
}

Outcome Engine::WriteSettingsFiles() {
  return settingsKeeper_.Flush(settings_, StoredPreferences());
}

double Engine::PollSettings() {
  if (shuttingDown_) return SettingsKeeper::kPollMs;
  const SettingsStep step = settingsKeeper_.Poll(settings_, StoredPreferences());
  if (step.wrote && step.written.ok()) settingsWarned_ = false;
  if (step.wrote && step.written.failed() && !settingsWarned_ && !player_.Playing) {
    settingsWarned_ = true;
    Warn(step.written);
  }
  return step.nextPollMs;
}

double Engine::PollAutosave() {
  const AutosaveStep step = autosave_.Poll();
  if (step.wrote && step.written.ok()) autosaveWarned_ = false;
  if (step.wrote && step.written.failed() && !autosaveWarned_ && !player_.Playing) {
    autosaveWarned_ = true;
    Warn(Outcome::Failed(step.written.message() +
                         U" Unsaved changes are not safe from a crash until this is mended."));
  }
  return step.nextPollMs;
}

void Engine::Tell(const Outcome& outcome) {
  if (outcome.failed())
    seams_.dialogs.MessageBox(outcome.message(), kAppCaption, MsgButtons::Ok, MsgIcon::None);
}

void Engine::Warn(const Outcome& outcome) {
  if (outcome.failed())
    seams_.dialogs.MessageBox(outcome.message(), kAppCaption, MsgButtons::Ok, MsgIcon::Warning);
}

void Engine::ChooseFingering(Fingering fingering) {
  settings_.Fingering = fingering;
  SetExactChords(false);
}

void Engine::ChooseExactChords() {
  // The fingering stays in rifflo.CFG for when the mode is left again.
  SetExactChords(true);
}

void Engine::SetExactChords(bool exact) { preferences_.exactChords = exact; }

void Engine::ChooseKeyboard(KeyboardProfile profile) {
  preferences_.keyboard = ProfileName(profile);
}

void Engine::ChooseKorgControlChannel(int channel) {
  if (channel >= 1 && channel <= 16) preferences_.controlChannel = channel;
}

void Engine::ChooseKorgChordChannel(int channel) {
  if (channel >= 1 && channel <= 16) preferences_.chordChannel = channel;
}

void Engine::ChooseTextSize(int index) {
  if (index < 0 || index >= static_cast<int>(kTextSizes.size())) return;
  settings_.TextSize = kTextSizes[static_cast<size_t>(index)];
  seams_.shell.SetChartFontSize(settings_.TextSize);
}

void Engine::OpenSetList() {
  setListUnsaved_ = false;
  Warn(ReadSetListFile(settings_.ChordFileName, songs_, setList_));
}

void Engine::ChangeSetList(std::vector<Text> titles) {
  if (titles == setList_.titles()) return;
  setList_.SetTitles(std::move(titles));
  setListUnsaved_ = true;
  songs_.MarkChanged();
  TellCollectionState();
}

void Engine::DeleteSong() {
  editor_.DeleteSong();
  if (setList_.DropMissingSongs(songs_)) setListUnsaved_ = true;
  TellCollectionState();
}

void Engine::SaveSetList(bool renamed) {
  // The set list goes with the chord file to a new name; an empty one leaves a file of that
  // name alone unless the user emptied it.
  if (!setListUnsaved_ && !(renamed && !setList_.empty())) return;
  const Outcome written = WriteSetListFile(settings_.ChordFileName, setList_);
  if (written.ok()) {
    setListUnsaved_ = false;
    return;
  }
  Warn(written);
  // The change mark stays, so the set list is not lost without a question.
  songs_.MarkChanged();
}

bool Engine::StepSong(int direction) {
  if (player_.Playing) return false;
  const int16_t next =
      setList_.empty() ? StepSongList(songs_, direction) : setList_.Step(songs_, direction);
  if (next == 0) return false;
  songs_.CurrentSong = next;
  songs_.ShowSong();
  return true;
}

bool Engine::NextSong() { return StepSong(+1); }
bool Engine::PreviousSong() { return StepSong(-1); }

void Engine::PlayNextSong() {
  if (!preferences_.playNextSong || !NextSong()) return;
  // The next song plays from its start, whatever caret its box shows.
  seams_.chart.SelectChart(0, 0);
  // Following the keyboard, it starts with the keyboard's next Start.
  if (preferences_.followKeyboardClock) return;
  player_.PlayAfterRest(preferences_.nextSongPauseBeats);
}

void Engine::SetTranspose(int semitones) {
  const int clamped = std::clamp(semitones, kMinTranspose, kMaxTranspose);
  // A performance on the timing thread reads it at every chord.
  std::atomic_ref<int>(preferences_.transpose).store(clamped, std::memory_order_relaxed);
  seams_.shell.ShowTranspose(clamped);
}

void Engine::TransposeBy(int semitones) { SetTranspose(preferences_.transpose + semitones); }

std::vector<ChordEdit> Engine::TransposeChartEdits(int semitones, Accidentals accidentals) {
  const SongRecord* song = songs_.Current();
  if (song == nullptr || player_.Playing) return {};
  return vamplet::TransposeChartEdits(song->SongText, semitones, accidentals, chordTypes_);
}

Key Engine::CurrentKey() const {
  const SongRecord* song = songs_.Current();
  return song == nullptr ? Key{} : SongKey(song->Info, song->SongText);
}

void Engine::RequestHelp(int command, int context) {
  helpCommand_ = command;
  helpContextNumber_ = context;
  seams_.shell.ShowHelp(helpFile_, helpCommand_, helpContextNumber_);
}

void Engine::ShowHelpContents() { RequestHelp(kHelpCommandContents, 2000); }
void Engine::ShowHelpTopic(int context) { RequestHelp(kHelpCommandTopic, context); }
// The help on help carries whatever context the last request left.
void Engine::ShowHelpOnHelp() { RequestHelp(kHelpCommandHelpOnHelp, helpContextNumber_); }
void Engine::ShowAboutBox() { seams_.shell.ShowAbout(true); }
void Engine::ShowUninstallHelp() { RequestHelp(kHelpCommandTopic, 21); }

void Engine::RemoteMessage(uint32_t message) {
  if (seams_.listener.RemoteBlocked()) return;
  if (const std::optional<RemoteAction> action = remoteControls_.Receive(message))
    RunRemoteAction(*action);
}

bool Engine::RemoteActionEnabled(RemoteAction action) const {
  return InfoOf(action).usableWhilePlaying || !player_.Playing;
}

bool Engine::RunRemoteAction(RemoteAction action) {
  if (!RemoteActionEnabled(action)) return false;
  if (!seams_.listener.BeforeRemoteAction(action)) return true;
  switch (action) {
    case RemoteAction::PlayStop: player_.TogglePlay(); break;
    case RemoteAction::NextSong: NextSong(); break;
    case RemoteAction::PreviousSong: PreviousSong(); break;
    case RemoteAction::TransposeUp: TransposeBy(1); break;
    case RemoteAction::TransposeDown: TransposeBy(-1); break;
    case RemoteAction::TempoUp: drag_.StepTempo(kTempoStep); break;
    case RemoteAction::TempoDown: drag_.StepTempo(-kTempoStep); break;
    case RemoteAction::Repeat: ToggleRepeat(); break;
    case RemoteAction::NextSection: player_.RequestSection(Player::SectionRequest::NextMain); break;
    case RemoteAction::Fill: player_.RequestSection(Player::SectionRequest::Fill); break;
    case RemoteAction::StageView: seams_.listener.ToggleStageView(); break;
  }
  TellCollectionState();
  return true;
}

Outcome Engine::ExportMidiFile(const Text& path) {
  const SongRecord* song = songs_.Current();
  if (song == nullptr) return Outcome::Failed(U"There is no song to export.");
  // The performance plays once more on a virtual clock, to a recorder instead of a port.
  VirtualClock clock;
  PerformanceRecording recording(clock);
  Engine& performance = recording.engine();
  performance.settings_ = settings_;
  performance.settings_.ChordPort = 1;  // the recorder's chord port
  performance.settings_.Repeat = false;
  performance.preferences_ = preferences_;
  performance.preferences_.playNextSong = false;
  performance.preferences_.followKeyboardClock = false;
  performance.songs_.HoldOnly(*song);
  recording.recorder().SetChartText(song->SongText);
  performance.SetNotesWithChordMessages(true);
  performance.OpenPorts();
  if (const Outcome played = recording.Play(0, 0); played.failed()) return played;
  return ReplaceFileBytes(path, recording.Smf());
}

void Engine::SetFollowKeyboardClock(bool on) {
  preferences_.followKeyboardClock = on;
  clockInbox_.SetListening(on);
}

void Engine::ToggleRepeat() {
  settings_.Repeat = !settings_.Repeat;
  seams_.settingsDisplay.ShowCheckBoxes();
}

}  // namespace vamplet
