// The settings the program holds in memory for the whole run.
#pragma once

#include <cstdint>

#include "core/text.h"

namespace vamplet {

// The way the keyboard expects a chord to be fingered, in the order of the fingering menu.
// The settings file stores the number; a number no item has (from a damaged file) is kept
// and voices no chord.
enum class Fingering : int16_t {
  Full = 0,
  ThreeFinger = 1,
  ThreeFingerInverted = 2,
  SingleFingerYamaha = 3,
  SingleFingerRoland = 4,
};
constexpr int kFingeringCount = 5;
// ChordChannel holds 0..15, MIDI channels 1..16.
constexpr int16_t kMidiChannelCount = 16;

struct Settings {
  Text ProgramDir;  // working directory at start-up followed by "/"
  vamplet::Fingering Fingering = vamplet::Fingering::Full;
  Text ChordFileDir;         // where the file dialogs open
  Text ChordFileName;        // path of the current chord file; empty when it has none
  int16_t TextSize = 0;      // point size chosen in the text size menu; 0 = never chosen
  int16_t ChordPort = 0;     // 0 = no chord port, n = output device n - 1
  int16_t ChordChannel = 0;  // 0..15
  // The option check boxes; the initial values are the boxes' design values, which hold
  // until the settings file is read.
  bool Chords = true;  // "Play chords"
  bool Repeat = false;
  bool Intro = true;  // "Intro ticks"
  bool Fill = true;   // "Fill in ticks"

  bool operator==(const Settings&) const = default;
};

}  // namespace vamplet
