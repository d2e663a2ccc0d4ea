// The settings that came after the settings file's fixed layout, held in memory for the run.
#pragma once

#include <map>
#include <string>

namespace vamplet {

// The bounds of the values below; a file holding a value outside them reads as the nearest.
constexpr int kMinTranspose = -6;
constexpr int kMaxTranspose = 6;
constexpr int kMaxNextSongPauseBeats = 64;
constexpr int kMinSpeedUpStep = 1;
constexpr int kMaxSpeedUpStep = 50;
// The tempo range of the Tempo label's drag.
constexpr int kMinSpeedUpTarget = 10;
constexpr int kMaxSpeedUpTarget = 250;

// Everything here is stored in the preferences file beside "rifflo.CFG", which keeps its
// layout for older versions and tools. Each value has a default that plays as before.
struct Preferences {
  // The arranger keyboard the chart drives: "generic" sends clock and chords only.
  std::string keyboard = "generic";
  // The chord mode "Exact (chord message)": chords go out as the keyboard profile's chord
  // message instead of in the fingering of the settings file.
  bool exactChords = false;
  // The Korg Pa's MIDI In channels (1..16): Control takes the section program changes,
  // Chord the notes its chord recognition reads whatever the split.
  int korgControlChannel = 16;
  int korgChordChannel = 15;

  // Semitones every chord is moved by as it is played; the chart's text stays as written.
  int transpose = 0;

  // At the end of a song that ended by itself, the next song of the set list (or of the song
  // list) starts after this many beats of silence at its own tempo.
  bool playNextSong = false;
  int nextSongPauseBeats = 4;

  // With Repeat on, every pass after the first is this much faster until the target tempo.
  bool speedUpRepeats = false;
  int speedUpStep = 5;
  int speedUpTarget = 160;

  // The chord port by name as well as by its number in rifflo.CFG, so a keyboard plugged in
  // later or at another address is found again; "" names no port.
  std::string chordPortName;
  // The port the remote controls arrive on, by name and menu number; "" for none.
  std::string controlInputName;
  int controlInputNumber = 0;
  // Action id -> control ("note 1 60", "cc 1 64", "program 1 5").
  std::map<std::string, std::string> remoteControls;

  // The folder of the last file imported or exported; "" starts in the chord file folder.
  std::string importExportFolder;
  // The main window's size, place and maximised state, as the window toolkit encodes them
  // (base64); "" places the window as at the first start.
  std::string windowGeometry;
  // The song on display at the end of the last run: its chord file, title and number.
  std::string lastSongFile;
  std::string lastSongTitle;
  int lastSongNumber = 0;

  // The file's entries this version does not know, kept as JSON text so that a newer
  // version's settings survive a run of this one.
  std::string unknownEntries;
};

}  // namespace vamplet
