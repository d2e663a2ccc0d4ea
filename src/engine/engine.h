// The program's module: owns the state and the core objects, runs start-up and shut-down.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "chordfile/file_commands.h"
#include "chordfile/recovery_store.h"
#include "chords/chart_scanner.h"
#include "chords/chart_transposer.h"
#include "chords/chart_view.h"
#include "chords/chord_types.h"
#include "chords/key_markers.h"
#include "chords/voicing.h"
#include "conductor/conductor.h"
#include "core/dialogs.h"
#include "engine/autosave.h"
#include "engine/engine_listener.h"
#include "engine/recovery_commands.h"
#include "engine/settings_keeper.h"
#include "midi/midi.h"
#include "midi/midi_in_service.h"
#include "midi/midi_out_service.h"
#include "player/clock_inbox.h"
#include "player/keyboard_follower.h"
#include "player/performance_chart.h"
#include "player/performance_host.h"
#include "player/performance_markers.h"
#include "player/play_clock.h"
#include "player/play_controls.h"
#include "player/player.h"
#include "player/ui_queue.h"
#include "remote/control_input.h"
#include "remote/remote_controls.h"
#include "setlist/set_list.h"
#include "settings/preferences.h"
#include "settings/settings.h"
#include "settings/settings_display.h"
#include "songs/song_collection.h"
#include "songs/song_display.h"
#include "songs/song_editor.h"
#include "songs/value_drag.h"

namespace vamplet {

inline const Text kHelpFileName = U"rifflo.hlp";

// The point sizes of the text size items 0..7, in menu order.
constexpr std::array<int16_t, 8> kTextSizes{8, 10, 12, 14, 20, 28, 36, 56};
// The item of a text size, or -1 when no item has that size.
int TextSizeItem(int16_t size);
// The chart's text size while no item's is chosen: the chart box's designed 14.25 points,
// which the item 14 stands for.
constexpr int16_t kDesignedTextSize = 14;
// The item the Text size menu checks: the chosen size's, else the designed size's, so the menu
// always shows the size the chart has.
int CheckedTextSizeItem(int16_t size);

// The commands a help request passes to the help viewer.
constexpr int kHelpCommandTopic = 1;
constexpr int kHelpCommandContents = 3;
constexpr int kHelpCommandHelpOnHelp = 4;

// The window steps of start-up and shut-down that no other seam covers.
class ShellWindows {
 public:
  virtual ~ShellWindows() = default;
  // 12000 x 9000 twips outside, frame included, centred on the screen.
  virtual void SizeMainWindow() = 0;
  // The five markers and the 24 keys of the on-screen keyboard.
  virtual void BuildKeyboard() = 0;
  // Creates the song window when needed, maximises and shows it, painted: the slow start of
  // the MIDI ports follows.
  virtual void ShowSongWindow() = 0;
  // Modal; a splash closes itself after two seconds, `nonstop` waits for OK.
  virtual void ShowAbout(bool nonstop) = 0;
  virtual void SetChartFontSize(int points) = 0;
  virtual void ShowHelp(const Text& helpFile, int command, int context) = 0;
  // The transposition in semitones, shown beside the song while it is not 0.
  virtual void ShowTranspose(int semitones) = 0;
  // Ends the process at once; nothing of the program runs afterwards.
  virtual void Quit() = 0;
};

// The seams the module works through, gathered so the constructor stays readable.
struct Seams {
  Dialogs& dialogs;
  SongDisplay& songDisplay;
  ChartView& chart;
  KeyMarkers& markers;
  SettingsDisplay& settingsDisplay;
  PlayControls& playControls;
  PlayClock& clock;
  MidiOutService& midiService;
  ShellWindows& shell;
  // Where a performance runs, and how it reaches the window's thread.
  PerformanceHost& performanceHost;
  UiQueue& ui;
  EngineListener& listener;
};

// The control input of a run without one (the command line tool): it has no ports.
MidiInService& NoControlInput();

class Engine {
 public:
  explicit Engine(const Seams& seams, MidiInService& controlInput = NoControlInput());
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Start-up, from the current working directory or from `workingDir`.
  void Startup();
  void Startup(const Text& workingDir);
  // Shut-down, whatever started it; runs once, later calls do nothing. Returns false, with
  // everything left as it was, when the user cancels the save question. Without `mayAsk`
  // (the session is ending and no one can answer) a changed collection is kept in a
  // recovery file instead.
  bool Shutdown(bool mayAsk = true);
  void Exit();
  // An edit of the chart box: the song record follows, and a performance in progress reads
  // the new text from its next measure on.
  void ChartEdited(const Text& box);
  // The File menu's New, Open, Save and Save as, and Song > Add song.
  void NewFile();
  void OpenFile();
  void SaveFile();
  void SaveFileAs();
  void AddSong();
  // An edit of the current song through its boxes, or of its tempo and beats through their
  // controls.
  void EditSong(const std::function<void(SongEditor&, ValueDrag&)>& edit);
  // An edit of the whole collection, such as an import.
  void EditSongs(const std::function<void(SongCollection&)>& edit);
  // Where the autosave and the failed saves keep recovered collections; set before Startup,
  // whose end then offers what other copies left.
  void SetRecoveryFolder(const Text& folder);
  // The session manager's save, which may not end the program: the recovery file, the save
  // question when `mayAsk`, then the settings files. False when the user cancelled the
  // question.
  bool SaveSession(bool mayAsk);

  void ChooseFingering(Fingering fingering);
  // The chord mode "Exact (chord message)"; choosing a fingering leaves it.
  void ChooseExactChords();
  // Settings > Keyboard: the profile, and the Korg Pa's Control and Chord channels (1..16).
  void ChooseKeyboard(KeyboardProfile profile);
  void ChooseKorgControlChannel(int channel);
  void ChooseKorgChordChannel(int channel);
  void ChooseTextSize(int index);

  // Next song / Previous song (Song menu, keys, remote control): the next entry of the set
  // list while one is open, else of the sorted song list, shown as a click in the list
  // would. False, with nothing changed, in play mode and at either end of the list.
  bool NextSong();
  bool PreviousSong();
  // Settings > Transpose and the remote control: the transposition set to, or moved by, a
  // number of semitones, kept within -6..+6. It applies from the next chord, also in play.
  void SetTranspose(int semitones);
  void TransposeBy(int semitones);
  // Song > Transpose chart...: the edits that move the current chart's chords.
  std::vector<ChordEdit> TransposeChartEdits(int semitones, Accidentals accidentals);
  // The current song's key (see SongKey); C major when no song is chosen.
  Key CurrentKey() const;
  // Song > Set list...: the new order. A change marks the collection changed: the set list
  // is written beside the chord file when the chord file is saved, never by itself.
  void ChangeSetList(std::vector<Text> titles);
  // Song > Delete song...: the song goes, and with it its entries in the set list.
  void DeleteSong();

  void ShowHelpContents();
  // The topic of a context number: F1 on a control or a dialog.
  void ShowHelpTopic(int context);
  void ShowHelpOnHelp();
  void ShowAboutBox();
  void ShowUninstallHelp();

  // A message from the control input, on the window's thread: the action of the control it
  // presses runs as its click would. Nothing runs while the listener says a dialog waits for
  // the user, since the mouse cannot reach the window then either.
  void RemoteMessage(uint32_t message);
  // Runs `action` through the path its control's click takes; false when play mode locks it.
  bool RunRemoteAction(RemoteAction action);
  // The one rule for pedal and mouse: play mode locks what kRemoteActions marks, exactly
  // the controls the window disables while Playing.
  bool RemoteActionEnabled(RemoteAction action) const;
  // The autosave's look at the collection (the window calls it on a timer); returns the
  // milliseconds until the next look. A write that fails is told once, after any song.
  double PollAutosave();
  // The settings keeper's look at the settings (the window calls it on a timer): what changed
  // is written to the settings files a moment after the last change. Returns the
  // milliseconds until the next look. A write that fails is told once, after any song.
  double PollSettings();

  // Settings > Follow the keyboard's clock.
  void SetFollowKeyboardClock(bool on);
  // Writes the current song's performance with the current settings (keyboard profile,
  // fingering, transposition, clicks) as a MIDI file, as vamplet-cli export does; Repeat is
  // left out, since a file has an end. Chords sent as chord messages sound as notes too.
  Outcome ExportMidiFile(const Text& path);

  // What the engine holds, to read; every change goes through a command.
  const Settings& settings() const { return settings_; }
  const Preferences& preferences() const { return preferences_; }
  const SongCollection& songs() const { return songs_; }
  const SetList& setList() const { return setList_; }
  const ChordTypeTable& chordTypes() const { return chordTypes_; }
  const Player& player() const { return player_; }
  const Midi& midi() const { return midi_; }
  const Conductor& conductor() const { return conductor_; }
  const ControlInput& controlInput() const { return controlInput_; }
  const RemoteControls& remoteControls() const { return remoteControls_; }
  const RecoveryStore& recovery() const { return recovery_; }
  // The chord file is open read-only: another copy of the program has it.
  bool ReadOnly() const { return files_.ReadOnly(); }
  bool ShuttingDown() const { return shuttingDown_; }
  const Text& HelpFile() const { return helpFile_; }
  // The title of the song Next (+1) or Previous (-1) would go to; empty at either end.
  Text StepTitle(int direction);
  // The set list's entry of the current song, -1 when it has none.
  int SetListEntry();
  // The chord being voiced as the chart spells it; root -1 when none is.
  SpelledChord ChordPlaying() const;

  // The settings and preferences changed as `change` says: the check boxes of the strip,
  // the options of the dialogs, a run's options on the command line.
  void ChangeSettings(const std::function<void(Settings&)>& change);
  void ChangePreferences(const std::function<void(Preferences&)>& change);
  // Makes `song` the collection's only song: a performance of one song.
  void HoldOnly(const SongRecord& song);
  // Shows song `index` (1..SongCount) as the current one, as a pick from the song list does.
  void ChooseSong(int16_t index);

  // Play and Stop; Abort ends a performance at once, as a shut-down does.
  void TogglePlay();
  void Abort();
  // Why the current song cannot be played, or Done.
  Outcome CheckPlayable();
  // The words of CheckPlayable's advice, for a program whose controls are not the window's.
  void SetPlayableAdvice(Player::PlayableAdvice advice);
  // The end of a performance by itself, besides the next song of a set list.
  void WhenEndedByItself(std::function<void()> ended);
  // Where a performance's positions go, on the window's thread, for the stage view; and the
  // notices before a song plays, for the status bar. None unless asked for.
  void WatchPositions(std::function<void(const PlayPosition&)> watch);
  void WatchNotices(std::function<void(const Text&)> watch);
  // The song list as the Title button's dialog sorts it.
  std::vector<SongListEntry> SongList();

  // Settings > Midi port for chords and > Midi channel for chords; the ports read again as
  // their menu opens.
  void ChoosePort(int index);
  void ChooseChannel(int index);
  void RefreshPorts();
  // Opens the chord port the settings name and the click port, as the end of start-up does;
  // closes both, as the shut-down does.
  void OpenPorts();
  void ClosePorts();
  // A run's own use of the MIDI module: its ports opened and closed by hand, as the command
  // line and the tests without a window do.
  void UseMidi(const std::function<void(Midi&)>& use);
  // Settings > Control input: the inputs read again as the menu opens, and one chosen.
  void RefreshControlInputs();
  void ChooseControlInput(int index);
  // The remote controls and the control input lent to `use`, such as the learning dialog.
  void UseRemote(const std::function<void(RemoteControls&, ControlInput&)>& use);
  // Writes a changed collection to this copy's recovery file at once, as the end of a session
  // without questions does.
  Outcome WriteRecoveryNow();
  // The commands on left-over collections lent to `use`, such as the recovery dialog.
  void UseRecovery(const std::function<void(RecoveryCommands&)>& use);
  // Where the keyboard's measured tempo shows while following it; none by default.
  void ShowKeyboardClockOn(KeyboardClockDisplay* display);
  // The keyboard's clock read from `input` instead of the control input, as the command
  // line follows a scripted or a port's clock; `UseOwnClockInput` goes back. A Start or Stop
  // from it reaches Transport on the window's thread.
  void FollowClockFrom(ClockInput& input);
  void UseOwnClockInput();
  void Transport(const ClockMessage& message);
  // Chord messages sound as notes too, as an exported file needs.
  void SetNotesWithChordMessages(bool on);

 private:
  // The remote action Repeat: the check box "Repeat" flips as its click would.
  void ToggleRepeat();
  // Reads the set list of the chord file just read or started.
  void OpenSetList();
  // Writes the set list beside the chord file just saved, when it changed since it was read
  // or written, or when the chord file went under a new name.
  void SaveSetList(bool renamed);
  bool StepSong(int direction);
  // The end of a performance by itself: the next song follows when the option is on.
  void PlayNextSong();
  void RequestHelp(int command, int context);
  // The preferences as the file stores them: with the chord port's name, the control input,
  // the remote controls and the song on display, which their own parts hold.
  Preferences StoredPreferences();
  // Writes what changed in rifflo.CFG and the preferences at once; the first failure.
  Outcome WriteSettingsFiles();
  // Shows a failure's message in a box, plain or with the warning icon.
  void Tell(const Outcome& outcome);
  void Warn(const Outcome& outcome);
  // The one place that changes the chord mode; the fingering menu shows it at once.
  void SetExactChords(bool exact);
  // Tells the listener when the title's state differs from what it was last told; Telling
  // does so after `command`.
  void TellCollectionState();
  void Telling(const std::function<void()>& command);

  // What the window's title shows of the collection.
  struct CollectionState {
    Text fileName;
    bool readOnly = false;
    bool changed = false;
    bool operator==(const CollectionState&) const = default;
  };

  Settings settings_;
  Preferences preferences_;
  Text helpFile_;
  int helpCommand_ = 0;
  int helpContextNumber_ = 0;
  bool shuttingDown_ = false;

  ChordTypeTable chordTypes_;
  SongCollection songs_;
  // The chart and the key markers as the performance sees them.
  PerformanceChart performanceChart_;
  PerformanceMarkers performanceMarkers_;
  ChartScanner scanner_;
  Midi midi_;
  Voicing voicing_;
  Conductor conductor_;
  Player player_;
  // The chord file open here, as other copies of the program see it.
  ChordFileLock fileLock_{ChordFileLock::DefaultFolders(), SystemProcessProbe::Instance()};
  // Where the autosave and the failed saves keep recovered collections; none until the
  // window program names the folder.
  RecoveryStore recovery_;
  FileCommands files_;
  Autosave autosave_;
  SettingsKeeper settingsKeeper_;
  RecoveryCommands recoveryCommands_;
  SongEditor editor_;
  ValueDrag drag_;
  SetList setList_;
  RemoteControls remoteControls_;
  ControlInput controlInput_;
  // The keyboard's clock from the control input, and the performances that follow it.
  ClockInbox clockInbox_;
  KeyboardFollower follower_;
  std::function<void()> endedByItself_;
  Seams seams_;
  std::optional<CollectionState> told_;
  bool setListUnsaved_ = false;
  bool autosaveWarned_ = false;
  bool settingsWarned_ = false;
};

}  // namespace vamplet
