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
  // The keyboard profile's own MIDI In channels (1..16), for a keyboard that has them (the
  // Korg Pa): Control takes the section messages sent on a channel, Chord the notes its
  // chord recognition reads whatever the split.
  int controlChannel = 16;
  int chordChannel = 15;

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
  // With Repeat on, passes follow one another on the running clock, each with its measures
  // whole, instead of the keyboard being stopped and started anew for every pass.
  bool seamlessRepeat = false;

  // The chord port by name as well as by its number in rifflo.CFG, so a keyboard plugged in
  // later or at another address is found again; "" names no port.
  std::string chordPortName;
  // The port the remote controls arrive on, by name and menu number; "" for none.
  std::string controlInputName;
  int controlInputNumber = 0;
  // "Follow the keyboard's clock": the keyboard's Start, Stop and Timing Clock on the control
  // input drive the performance, and the program sends no clock, Start or Stop of its own.
  bool followKeyboardClock = false;
  // Action id -> control ("note 1 60", "cc 1 64", "program 1 5").
  std::map<std::string, std::string> remoteControls;

  // The stage view: the screen it fills by name ("" the main window's) and its light theme
  // instead of the dark one.
  std::string stageScreen;
  bool stageLightTheme = false;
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

  bool operator==(const Preferences&) const = default;
};

}  // namespace vamplet
