// The profile table: one row per keyboard, every byte taken from the maker's published chart.
#include "conductor/keyboard_profiles.h"

namespace vamplet {

namespace {

enum class CueForm { None, YamahaSectionControl, KorgProgramChange, KetronFootswitch };

// -1: the published chart documents no message for this cue, so none is sent.
constexpr int16_t kNone = -1;

struct ProfileRow {
  KeyboardProfile profile;
  const char* name;
  const char32_t* caption;
  CueForm cueForm;
  // In the order of Cue: Intro 1-4, Main A-D, Fill into A-D, Break, Ending 1-4.
  std::array<int16_t, kCueCount> codes;
  ExactChordForm chordForm;
  bool carriesOnBass;
};

constexpr ProfileRow kRows[] = {
    // Clock and chord notes only, as the program has always played.
    {KeyboardProfile::Generic,
     "generic",
     U"Generic",
     CueForm::None,
     {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
      kNone, kNone, kNone, kNone},
     ExactChordForm::FullVoicing,
     false},
    // Yamaha PSR-S950 Data List, "MIDI Data Format, System Exclusive Messages (Style)":
    // Section Control F0 43 7E 00 ss dd F7, ss 00-03 Intro A-D, 08-0B Main A-D, 10-13 Fill In
    // AA-DD, 18 Break Fill, 20-23 Ending A-D; dd 7F on. Chord Control F0 43 7E 02 cr ct bn bt
    // F7 in the same list (and the CSP-170/150 Data List): bn the on-bass note, 7F none.
    {KeyboardProfile::Yamaha,
     "yamaha",
     U"Yamaha",
     CueForm::YamahaSectionControl,
     {0x00, 0x01, 0x02, 0x03, 0x08, 0x09, 0x0A, 0x0B, 0x10, 0x11, 0x12, 0x13, 0x18, 0x20, 0x21,
      0x22, 0x23},
     ExactChordForm::ChordControlSysEx,
     true},
    // Korg Pa800 User's Manual, "MIDI Data: Program Change messages used as remote commands"
    // (numbers 0-127, on the Control channel): 80-82 Intro 1-3/Count In, 83-86 Variation 1-4,
    // 87 Fill 1, 89 Fill 3/Break, 90-92 Ending 1-3; it lists no fourth intro or ending. Older
    // models number some differently. Notes on the Chord channel go to the chord recognition
    // whatever the split; with Bass Inversion on, the lowest of them is taken as the bass.
    {KeyboardProfile::Korg,
     "korg",
     U"Korg Pa",
     CueForm::KorgProgramChange,
     {80, 81, 82, kNone, 83, 84, 85, 86, 87, 87, 87, 87, 89, 90, 91, 92, kNone},
     ExactChordForm::FullVoicingOnChordChannel,
     true},
    // Ketron footswitch emulation F0 26 79 05 00 fs 7F F7 (pressed), then 00 (released); the
    // footswitch list as quoted from the Ketron manual on the Bome forum ("SysEx for Ketron
    // device"): 03 Arr.A, 04 Arr.B. No published code for the other arrangements, the fills,
    // the break, the intros or the endings was found, so those are left out.
    {KeyboardProfile::Ketron,
     "ketron",
     U"Ketron",
     CueForm::KetronFootswitch,
     {kNone, kNone, kNone, kNone, 0x03, 0x04, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
      kNone, kNone, kNone, kNone},
     ExactChordForm::FullVoicing,
     false},
};

const ProfileRow& RowOf(KeyboardProfile profile) {
  for (const ProfileRow& row : kRows)
    if (row.profile == profile) return row;
  return kRows[0];
}

}  // namespace

std::string ProfileName(KeyboardProfile profile) { return RowOf(profile).name; }

std::optional<KeyboardProfile> ProfileNamed(std::string_view name) {
  for (const ProfileRow& row : kRows)
    if (name == row.name) return row.profile;
  return std::nullopt;
}

std::u32string ProfileCaption(KeyboardProfile profile) { return RowOf(profile).caption; }

Cue CueOf(Section section, Section main) {
  switch (section) {
    case Section::Intro1: return Cue::Intro1;
    case Section::Intro2: return Cue::Intro2;
    case Section::Intro3: return Cue::Intro3;
    case Section::Intro4: return Cue::Intro4;
    case Section::MainA: return Cue::MainA;
    case Section::MainB: return Cue::MainB;
    case Section::MainC: return Cue::MainC;
    case Section::MainD: return Cue::MainD;
    case Section::Fill:
      return static_cast<Cue>(
          static_cast<int>(Cue::FillIntoA) +
          (IsMain(main) ? static_cast<int>(main) - static_cast<int>(Section::MainA) : 0));
    case Section::Break: return Cue::Break;
    case Section::Ending1: return Cue::Ending1;
    case Section::Ending2: return Cue::Ending2;
    case Section::Ending3: return Cue::Ending3;
    case Section::Ending4: return Cue::Ending4;
  }
  return Cue::MainA;
}

std::vector<std::vector<uint8_t>> CueMessages(KeyboardProfile profile, Cue cue,
                                              int controlChannel) {
  const ProfileRow& row = RowOf(profile);
  const int16_t code = row.codes[static_cast<size_t>(cue)];
  if (code == kNone) return {};
  const auto c = static_cast<uint8_t>(code);
  switch (row.cueForm) {
    case CueForm::None: return {};
    case CueForm::YamahaSectionControl: return {{0xF0, 0x43, 0x7E, 0x00, c, 0x7F, 0xF7}};
    case CueForm::KorgProgramChange:
      return {{static_cast<uint8_t>(0xC0 | (controlChannel & 0x0F)), c}};
    case CueForm::KetronFootswitch:
      return {{0xF0, 0x26, 0x79, 0x05, 0x00, c, 0x7F, 0xF7},
              {0xF0, 0x26, 0x79, 0x05, 0x00, c, 0x00, 0xF7}};
  }
  return {};
}

bool CanSend(KeyboardProfile profile, Section section) {
  // Every profile that has a fill has it into Main A.
  return RowOf(profile).codes[static_cast<size_t>(CueOf(section, Section::MainA))] != kNone;
}

ExactChordForm ExactChordFormOf(KeyboardProfile profile) { return RowOf(profile).chordForm; }

bool CarriesOnBass(KeyboardProfile profile) { return RowOf(profile).carriesOnBass; }

}  // namespace vamplet
