// The arranger keyboards the chart can drive, and the section messages each one documents.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conductor/section_markers.h"

namespace vamplet {

enum class KeyboardProfile { Generic, Yamaha, Korg, Ketron };

// What a section press becomes on the keyboard: the fill is one press per main it leads into.
enum class Cue {
  Intro1,
  Intro2,
  Intro3,
  Intro4,
  MainA,
  MainB,
  MainC,
  MainD,
  FillIntoA,
  FillIntoB,
  FillIntoC,
  FillIntoD,
  Break,
  Ending1,
  Ending2,
  Ending3,
  Ending4,
};
constexpr int kCueCount = 17;

// How a profile sends chords under the chord mode "Exact (chord message)".
enum class ExactChordForm {
  FullVoicing,                // the chord's notes on the chord channel of the MIDI settings
  ChordControlSysEx,          // one system exclusive message naming root, type and on-bass
  FullVoicingOnChordChannel,  // the notes on the profile's own chord channel
};

// The profile's name in the preferences file and on the command line ("generic", "yamaha",
// "korg", "ketron"), and back; nothing for a name no profile has.
std::string ProfileName(KeyboardProfile profile);
std::optional<KeyboardProfile> ProfileNamed(std::string_view name);
// The caption of the Settings > Keyboard item.
std::u32string ProfileCaption(KeyboardProfile profile);
constexpr std::array<KeyboardProfile, 4> kProfiles{KeyboardProfile::Generic,
                                                   KeyboardProfile::Yamaha, KeyboardProfile::Korg,
                                                   KeyboardProfile::Ketron};

// The cue a section becomes while `main` plays (only the fill depends on it).
Cue CueOf(Section section, Section main);

// The messages, each as its bytes, that press `cue` on the keyboard; none when the
// keyboard's published chart documents no message for it. `controlChannel` is 0..15.
std::vector<std::vector<uint8_t>> CueMessages(KeyboardProfile profile, Cue cue, int controlChannel);
// Whether the profile has a message for `section` (a fill: for the fill into any main).
bool CanSend(KeyboardProfile profile, Section section);

ExactChordForm ExactChordFormOf(KeyboardProfile profile);
// Whether the profile's chord message can carry a slash chord's on-bass note.
bool CarriesOnBass(KeyboardProfile profile);

}  // namespace vamplet
