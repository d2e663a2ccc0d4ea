// The program's module: start-up, shut-down, and the fingering, text size and help menus.
#include "engine/engine.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>

#include "chordfile/chord_file.h"
#include "core/safe_file.h"
#include "engine/performance_recording.h"
#include "player/virtual_clock.h"
#include "setlist/set_list_file.h"
#include "settings/preferences_file.h"
#include "settings/settings_file.h"
#include "songs/last_song.h"

namespace vamplet {

int TextSizeItem(int16_t size) {
  for (size_t i = 0; i < kTextSizes.size(); ++i)
    if (kTextSizes[i] == size) return static_cast<int>(i);
  return -1;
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
    : songs(settings, seams.songDisplay, seams.dialogs),
      performanceChart(seams.chart, seams.ui),
      performanceMarkers(seams.markers, seams.ui),
      scanner(performanceChart, chordTypes),
      midi(seams.midiService, settings, seams.dialogs),
      voicing(chordTypes, settings, midi, performanceMarkers),
      conductor(preferences, settings, midi),
      player(songs, settings, preferences, performanceChart, scanner, voicing, midi, conductor,
             seams.clock, seams.performanceHost, seams.playControls, seams.ui, seams.dialogs),
      files(songs, settings, seams.dialogs, recovery),
      autosave(songs, settings, recovery, seams.clock),
      recoveryCommands(songs, settings, seams.dialogs, files, recovery, autosave),
      editor(songs),
      drag(songs),
      controlInput(controlInputService, seams.ui, seams.dialogs),
      clockInbox(seams.clock, seams.ui),
      follower(player, clockInbox, seams.clock, seams.ui),
      seams_(seams) {
  voicing.SetChordMessageOutput(&conductor);
  files.onCollectionReplaced = [this] {
    autosave.CollectionReplaced();
    OpenSetList();
    TellCollectionState();
  };
  recoveryCommands.onRestored = [this] {
    OpenSetList();
    TellCollectionState();
  };
  files.onSaved = [this](bool renamed) {
    SaveSetList(renamed);
    TellCollectionState();
  };
  files.UseLock(&fileLock);
  player.onEndedByItself = [this] { PlayNextSong(); };
  conductor.onSectionsChanged = [this](const SectionsNow& now) {
    seams_.ui.Post([this, text = SectionsText(now)] { seams_.listener.SectionsShown(text); });
  };
  controlInput.SetReceiver([this](uint32_t message) { RemoteMessage(message); });
  player.SetFollower(&follower);
  controlInput.SetClockReceiver([this](uint32_t message) { clockInbox.Push(message); });
  clockInbox.SetTransportReceiver([this](const ClockMessage& message) {
    if (seams_.listener.RemoteBlocked()) return;
    follower.Transport(message);
  });
}

void Engine::Startup() {
  std::error_code error;
  const std::filesystem::path cwd = std::filesystem::current_path(error);
  Startup(error ? Text(U".") : FromUtf8(cwd.string()));
}

void Engine::Startup(const Text& workingDir) {
  ShellWindows& shell = seams_.shell;
  settings.ProgramDir = workingDir;
  if (settings.ProgramDir.empty() || settings.ProgramDir.back() != U'/')
    settings.ProgramDir += U'/';
  HelpFile = settings.ProgramDir + kHelpFileName;
  chordTypes.InitChordTypes();
  shell.SizeMainWindow();
  shell.BuildKeyboard();
  ReadSettings(settings, seams_.settingsDisplay);
  Warn(ReadPreferences(settings.ProgramDir, preferences));
  // A size from the menu was chosen in an earlier run: the chart shows it from the start.
  if (TextSizeItem(settings.TextSize) >= 0) shell.SetChartFontSize(settings.TextSize);
  // A chord file that another copy of the program has open is read only when the user says.
  if (!FindFile(TrimSpaces(settings.ChordFileName)).empty() && files.ClaimFile())
    Tell(ReadChordFile(songs));
  else
    songs.NewChordFile();
  files.FollowFileName();
  ShowRememberedSong(songs, preferences);
  OpenSetList();
  shell.ShowTranspose(preferences.transpose);
  shell.ShowSongWindow();
  // The window is on screen before the slow steps: listing the devices and starting the
  // built-in synthesizer, which loads its sound font. A port that fails is reported over it.
  midi.ListPorts();
  midi.ChordPortName = preferences.chordPortName;
  midi.ClampChordPort();
  midi.ChordOut = kClosedHandle;
  midi.OpenMidiPorts();
  remoteControls.Load(preferences.remoteControls);
  clockInbox.SetListening(preferences.followKeyboardClock);
  controlInput.Name = preferences.controlInputName;
  controlInput.Number = preferences.controlInputNumber;
  controlInput.Refresh();
  shell.ShowAbout(false);
  TellCollectionState();
  if (!recovery.Folder().empty()) {
    recovery.AdoptOlderCopies(settings.ProgramDir);
    recovery.ForgetEndedSessions();
    if (const std::vector<RecoveryEntry> left = recovery.Left(); !left.empty())
      seams_.listener.OfferRecovery(left);
  }
}

bool Engine::Shutdown(bool mayAsk) {
  if (ShuttingDown) return true;
  // A shut-down from inside the playback wait stops the clock until it returns: the chord
  // must not hang and the keyboard's accompaniment not run while the question is open.
  if (player.Playing) player.Abort();
  // The song window closes first: its save question may choose the chord file name that the
  // settings file then records.
  if (mayAsk) {
    if (!files.SongWindowUnload()) return false;
    // Saved or given up by the user's answer: this copy's recovery file goes.
    autosave.End();
  } else {
    // No one can be asked: the recovery file stays for the next start. Without a recovery
    // folder that can take it, a copy goes to the temporary folder rather than nowhere.
    const bool kept = !recovery.Folder().empty() && autosave.WriteNow().ok();
    if (!kept && songs.FileChanged) (void)recovery.Keep(songs, settings.ChordFileName);
  }
  ShuttingDown = true;
  files.ReleaseFile();
  controlInput.Close();
  const Outcome written = WriteSettingsFiles();
  if (mayAsk) Warn(written);
  seams_.songDisplay.DiscardSelectionList();
  midi.CloseChordPort();
  midi.CloseClickPort();
  seams_.shell.Quit();
  return true;
}

void Engine::Exit() { Shutdown(); }

void Engine::ChartEdited(const Text& box) {
  editor.ChartEdited(box);
  if (player.Playing) performanceChart.TakeText();
  TellCollectionState();
}

// Each may end without replacing or saving the collection, which tells nothing by itself:
// a failed save, or one the user cancelled.
void Engine::NewFile() {
  files.NewFile();
  TellCollectionState();
}
void Engine::OpenFile() {
  files.OpenFile();
  TellCollectionState();
}
void Engine::SaveFile() {
  files.SaveFile();
  TellCollectionState();
}
void Engine::SaveFileAs() {
  files.SaveFileAs();
  TellCollectionState();
}

void Engine::AddSong() {
  editor.AddSong();
  TellCollectionState();
}

void Engine::EditSong(const std::function<void(SongEditor&, ValueDrag&)>& edit) {
  edit(editor, drag);
  TellCollectionState();
}

void Engine::EditSongs(const std::function<void(SongCollection&)>& edit) {
  edit(songs);
  TellCollectionState();
}

void Engine::SetRecoveryFolder(const Text& folder) { recovery.SetFolder(folder); }

void Engine::TellCollectionState() {
  const CollectionState now{TrimSpaces(settings.ChordFileName), files.ReadOnly(),
                            songs.FileChanged};
  if (told_ == now) return;
  told_ = now;
  seams_.listener.CollectionStateChanged();
}

bool Engine::SaveSession(bool mayAsk) {
  bool goesOn = true;
  if (mayAsk && songs.FileChanged) {
    // The question may stay open for long; see Shutdown.
    if (player.Playing) player.Abort();
    goesOn = files.AskSaveChanges();
  }
  // The session may end without another word: what is unsaved is in the recovery file.
  if (!mayAsk) (void)autosave.WriteNow();
  const Outcome written = WriteSettingsFiles();
  if (mayAsk) Warn(written);
  return goesOn;
}

Outcome Engine::WriteSettingsFiles() {
  preferences.chordPortName = midi.ChordPortName;
  preferences.controlInputName = controlInput.Name;
  preferences.controlInputNumber = controlInput.Number;
  preferences.remoteControls = remoteControls.Save();
  RememberShownSong(songs, preferences);
  Outcome settingsWritten = WriteSettings(settings);
  Outcome preferencesWritten = WritePreferences(settings.ProgramDir, preferences);
  // Both files live in one folder: when it cannot be written, one box says so.
  return settingsWritten.failed() ? settingsWritten : preferencesWritten;
}

double Engine::PollAutosave() {
  const AutosaveStep step = autosave.Poll();
  if (step.wrote && step.written.ok()) autosaveWarned_ = false;
  if (step.wrote && step.written.failed() && !autosaveWarned_ && !player.Playing) {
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
  settings.Fingering = fingering;
  SetExactChords(false);
}

void Engine::ChooseExactChords() {
  // The fingering stays in rifflo.CFG for when the mode is left again.
  SetExactChords(true);
}

void Engine::SetExactChords(bool exact) { preferences.exactChords = exact; }

void Engine::ChooseKeyboard(KeyboardProfile profile) {
  preferences.keyboard = ProfileName(profile);
}

void Engine::ChooseKorgControlChannel(int channel) {
  if (channel >= 1 && channel <= 16) preferences.controlChannel = channel;
}

void Engine::ChooseKorgChordChannel(int channel) {
  if (channel >= 1 && channel <= 16) preferences.chordChannel = channel;
}

void Engine::ChooseTextSize(int index) {
  if (index < 0 || index >= static_cast<int>(kTextSizes.size())) return;
  settings.TextSize = kTextSizes[static_cast<size_t>(index)];
  seams_.shell.SetChartFontSize(settings.TextSize);
}

void Engine::OpenSetList() {
  setListUnsaved_ = false;
  Warn(ReadSetListFile(settings.ChordFileName, songs, setList));
}

void Engine::ChangeSetList(std::vector<Text> titles) {
  if (titles == setList.titles()) return;
  setList.SetTitles(std::move(titles));
  setListUnsaved_ = true;
  songs.FileChanged = true;
  TellCollectionState();
}

void Engine::DeleteSong() {
  editor.DeleteSong();
  if (setList.DropMissingSongs(songs)) setListUnsaved_ = true;
  TellCollectionState();
}

void Engine::SaveSetList(bool renamed) {
  // The set list goes with the chord file to a new name; an empty one leaves a file of that
  // name alone unless the user emptied it.
  if (!setListUnsaved_ && !(renamed && !setList.empty())) return;
  const Outcome written = WriteSetListFile(settings.ChordFileName, setList);
  if (written.ok()) {
    setListUnsaved_ = false;
    return;
  }
  Warn(written);
  // The change mark stays, so the set list is not lost without a question.
  songs.FileChanged = true;
}

bool Engine::StepSong(int direction) {
  if (player.Playing) return false;
  const int16_t next =
      setList.empty() ? StepSongList(songs, direction) : setList.Step(songs, direction);
  if (next == 0) return false;
  songs.CurrentSong = next;
  songs.ShowSong();
  return true;
}

bool Engine::NextSong() { return StepSong(+1); }
bool Engine::PreviousSong() { return StepSong(-1); }

void Engine::PlayNextSong() {
  if (!preferences.playNextSong || !NextSong()) return;
  // The next song plays from its start, whatever caret its box shows.
  seams_.chart.SelectChart(0, 0);
  // Following the keyboard, it starts with the keyboard's next Start.
  if (preferences.followKeyboardClock) return;
  player.PlayAfterRest(preferences.nextSongPauseBeats);
}

void Engine::SetTranspose(int semitones) {
  const int clamped = std::clamp(semitones, kMinTranspose, kMaxTranspose);
  // A performance on the timing thread reads it at every chord.
  std::atomic_ref<int>(preferences.transpose).store(clamped, std::memory_order_relaxed);
  seams_.shell.ShowTranspose(clamped);
}

void Engine::TransposeBy(int semitones) { SetTranspose(preferences.transpose + semitones); }

std::vector<ChordEdit> Engine::TransposeChartEdits(int semitones, Accidentals accidentals) {
  const SongRecord* song = songs.Current();
  if (song == nullptr || player.Playing) return {};
  return vamplet::TransposeChartEdits(song->SongText, semitones, accidentals, chordTypes);
}

void Engine::RequestHelp(int command, int context) {
  HelpCommand = command;
  HelpContextNumber = context;
  seams_.shell.ShowHelp(HelpFile, HelpCommand, HelpContextNumber);
}

void Engine::ShowHelpContents() { RequestHelp(kHelpCommandContents, 2000); }
void Engine::ShowHelpTopic(int context) { RequestHelp(kHelpCommandTopic, context); }
// The help on help carries whatever context the last request left.
void Engine::ShowHelpOnHelp() { RequestHelp(kHelpCommandHelpOnHelp, HelpContextNumber); }
void Engine::ShowAboutBox() { seams_.shell.ShowAbout(true); }
void Engine::ShowUninstallHelp() { RequestHelp(kHelpCommandTopic, 21); }

void Engine::RemoteMessage(uint32_t message) {
  if (seams_.listener.RemoteBlocked()) return;
  if (const std::optional<RemoteAction> action = remoteControls.Receive(message))
    RunRemoteAction(*action);
}

bool Engine::RemoteActionEnabled(RemoteAction action) const {
  return InfoOf(action).usableWhilePlaying || !player.Playing;
}

bool Engine::RunRemoteAction(RemoteAction action) {
  if (!RemoteActionEnabled(action)) return false;
  if (!seams_.listener.BeforeRemoteAction(action)) return true;
  switch (action) {
    case RemoteAction::PlayStop: player.TogglePlay(); break;
    case RemoteAction::NextSong: NextSong(); break;
    case RemoteAction::PreviousSong: PreviousSong(); break;
    case RemoteAction::TransposeUp: TransposeBy(1); break;
    case RemoteAction::TransposeDown: TransposeBy(-1); break;
    case RemoteAction::TempoUp: drag.StepTempo(kTempoStep); break;
    case RemoteAction::TempoDown: drag.StepTempo(-kTempoStep); break;
    case RemoteAction::Repeat: ToggleRepeat(); break;
    case RemoteAction::NextSection: player.RequestSection(Player::SectionRequest::NextMain); break;
    case RemoteAction::Fill: player.RequestSection(Player::SectionRequest::Fill); break;
    case RemoteAction::StageView: seams_.listener.ToggleStageView(); break;
  }
  TellCollectionState();
  return true;
}

Outcome Engine::ExportMidiFile(const Text& path) {
  const SongRecord* song = songs.Current();
  if (song == nullptr) return Outcome::Failed(U"There is no song to export.");
  // The performance plays once more on a virtual clock, to a recorder instead of a port.
  VirtualClock clock;
  PerformanceRecording recording(clock);
  Engine& performance = recording.engine();
  performance.settings = settings;
  performance.settings.ChordPort = 1;  // the recorder's chord port
  performance.settings.Repeat = false;
  performance.preferences = preferences;
  performance.preferences.playNextSong = false;
  performance.preferences.followKeyboardClock = false;
  performance.songs.HoldOnly(*song);
  recording.recorder().SetChartText(song->SongText);
  performance.conductor.SetNotesWithChordMessages(true);
  performance.midi.OpenMidiPorts();
  if (const Outcome played = recording.Play(0, 0); played.failed()) return played;
  return ReplaceFileBytes(path, recording.Smf());
}

void Engine::SetFollowKeyboardClock(bool on) {
  preferences.followKeyboardClock = on;
  clockInbox.SetListening(on);
}

void Engine::ToggleRepeat() {
  settings.Repeat = !settings.Repeat;
  seams_.settingsDisplay.ShowCheckBoxes();
}

}  // namespace vamplet
