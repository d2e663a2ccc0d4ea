// Loading, port set-up and playing for the command-line performances.
#include "cli_performance.h"

#include <cstdio>
#include <set>

#include "chordfile/chord_file.h"
#include "chords/unknown_chords.h"
#include "cli_output.h"
#include "cli_wording.h"
#include "interchange/import_commands.h"

namespace vamplet {

// The constructor only copies the options into the engine's settings, port-failure advice,
// playable advice and preferences; no file is read and no port is opened until Load and OpenPorts
// are called.
CliPerformance::CliPerformance(const PerformanceOptions& options, PlayClock& clock,
                               MidiOutService* output)
    : options_(options), recording_(clock, output), engine_(recording_.engine()) {
  engine_.ChangeSettings([&options](Settings& settings) {
    settings.Fingering = static_cast<Fingering>(options.fingering);
    // --channel counts from 1 as the user gives it, while the settings keep it from 0, so
    // --channel 10 is stored as 9.
    settings.ChordChannel = static_cast<int16_t>(options.channel - 1);
    settings.Intro = options.intro;
    settings.Fill = options.fill;
    settings.Repeat = options.repeat;
    settings.Chords = options.chords;
  });
  // No window here: the advice speaks of this command, not of the Settings menu or the drags.
  engine_.UseMidi([](Midi& midi) {
    midi.SetPortFailureAdvice({U"Playing goes on without chords.",
                               U"Playing goes on without clicks.", kCliSendFailureAdvice});
  });
  engine_.SetPlayableAdvice({kCliTempoAdvice, kCliBeatsAdvice});
  engine_.ChangePreferences([&options](Preferences& preferences) {
    preferences.keyboard = options.keyboard;
    preferences.exactChords = options.exactChords;
    preferences.controlChannel = options.controlChannel;
    preferences.chordChannel = options.chordChannel;
    preferences.transpose = options.transpose;
    preferences.seamlessRepeat = options.seamless;
  });
}

void CliPerformance::UseSongs(std::vector<SongRecord> songs) { givenSongs_ = std::move(songs); }

// The file name goes into the settings before the songs are edited, because ReadChordFile is given
// only the collection and the advice, not a path.
int CliPerformance::Load() {
  engine_.ChangeSettings(
      [this](Settings& settings) { settings.ChordFileName = FromUtf8(options_.file); });
  Outcome read = Outcome::Done();
  engine_.EditSongs([this, &read](SongCollection& songs) {
    // Given songs replace the file's: the collection is reset, filled and marked unchanged, as
    // after a read, so no read of the named file takes place.
    if (givenSongs_) {
      songs.ResetForRead();
      AddImportedSongs(songs, *givenSongs_);
      songs.FileChanged = false;
    } else {
      read = ReadChordFile(songs, kCliReadAdvice);
    }
  });
  // On failure the reader's own messages are printed first, then the reason, and the run ends with
  // status 1.
  if (!read.ok()) {
    ReportMessages();
    Say(stderr, "vamplet-cli: ", read.message());
    return 1;
  }
  recording_.dialogs().messages.clear();
  // Songs count from 1, and only the upper end is checked here: a file of 3 songs takes --song 1
  // to 3, while --song 4 exits with 2 after naming the count.
  if (options_.song > engine_.songs().SongCount) {
    std::fprintf(stderr, "vamplet-cli: --song %d: \"%s\" holds %d song%s.\n", options_.song,
                 options_.file.c_str(), engine_.songs().SongCount,
                 engine_.songs().SongCount == 1 ? "" : "s");
    return 2;
  }
  engine_.EditSongs(
      [this](SongCollection& songs) { songs.CurrentSong = static_cast<int16_t>(options_.song); });
  recorder().SetChartText(song().SongText);
  return 0;
}

// `portItem` counts menu items, so item 1 opens chord port 0; the chord port's error, if any, is
// handed on when the click port is opened.
void CliPerformance::OpenPorts(int portItem) {
  engine_.ChangeSettings(
      [portItem](Settings& settings) { settings.ChordPort = static_cast<int16_t>(portItem); });
  engine_.UseMidi([this, portItem](Midi& midi) {
    MidiResult chordPortError = MidiResult::Ok;
    if (portItem > 0) {
      midi.OpenChordPort(portItem - 1);
      if (!midi.ChordPortOpen()) chordPortError = midi.LastCallResult();
    }
    // The clicks sound through the built-in synthesizer, which a machine without sound
    // cannot start: a performance without clicks does not need it.
    if (options_.intro || options_.fill) midi.OpenClickPort(chordPortError);
  });
}

void CliPerformance::ClosePorts() {
  engine_.ClosePorts();
}

bool CliPerformance::Play() {
  const Outcome played = recording_.Play(options_.selStart, options_.selLength);
  if (played.failed()) Say(stderr, "vamplet-cli: ", played.message());
  return played.ok();
}

// `told` keeps each chord symbol after its first notice, so a chord unknown in many bars is
// reported once.
void CliPerformance::ReportUnknownChords() {
  std::set<Text> told;
  for (const UnknownChord& chord :
       FindUnknownChords(song().SongText, engine_.preferences().exactChords))
    if (told.insert(chord.symbol).second)
      Say(stderr, "vamplet-cli: ", UnknownChordNotice(chord, kCliChordNamesAdvice));
}

void CliPerformance::ReportMessages() {
  for (const Text& message : recording_.dialogs().messages)
    Say(stderr, "vamplet-cli: ", message);
  recording_.dialogs().messages.clear();
}

// Load comes first because OpenPorts and the chart selection need the chosen song; ReportMessages
// then prints what opening the ports left in the dialogs.
int CliPerformance::Record(VirtualClock& clock) {
  if (const int status = Load(); status != 0) return status;
  OpenPorts(1);
  ReportMessages();
  // The stop time calls TogglePlay without checking Playing, since this run has no keyboard Stop
  // or Continue between Play and that time.
  if (options_.stopAt) clock.StopAt(*options_.stopAt, [this] { engine_.TogglePlay(); });
  return Play() ? 0 : 1;
}

}  // namespace vamplet
