// The keyboard conductor: chords as notes or chord messages, and the chart's section markers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "chords/key_markers.h"
#include "chords/spelled_chord.h"
#include "chords/voicing.h"
#include "conductor/keyboard_profiles.h"
#include "conductor/section_markers.h"
#include "core/text.h"
#include "midi/midi.h"
#include "settings/preferences.h"
#include "settings/settings.h"

namespace vamplet {

// When the section messages go out, so that the keyboard switches exactly at the marked
// measure's bar line (a keyboard takes a new intro, main or ending at its next bar line, and
// plays a fill or break from the moment it gets it to the end of that measure):
// - Intro, Main and Ending of a measure inside the pass go out when the player reads that
//   measure, two clocks before its bar line, so the keyboard switches at that bar line.
// - Fill and Break go out right after the first clock of their measure and play it to its end.
// - The first measure of a pass (the chart's first, the caret's, a selection's first, and
//   every Repeat, which starts the keyboard anew) has its Intro, Main or Ending sent before
//   Start, so the keyboard starts with it; without one there, the last Main marked before it
//   in the chart is sent, so a range from mid-chart plays the main its place calls for.
// - Stop sends nothing more: a fill still due is dropped, and an intro cut short is not
//   resumed; the next Play sends its first measure's sections again.
// Under the profile Generic no section message exists, so nothing changes.
// What the keyboard plays as far as the section messages sent tell: the section playing and
// the one it takes next (at its next bar line, or a fill or break at the next measure's first
// clock); nothing before the first message, under Generic, or after Stop.
struct SectionsNow {
  std::optional<Section> playing;
  std::optional<Section> next;
  bool operator==(const SectionsNow&) const = default;
};
// "Main A, next: Fill" for the window; empty when nothing is known.
Text SectionsText(const SectionsNow& now);

// The conductor also sends the chords the player hands it, in the form the chord mode asks
// for: the fingering's notes on the chord channel, or under "Exact (chord message)" the
// keyboard's own chord message with the full voicing marked.
class Conductor {
 public:
  Conductor(const Preferences& preferences, const Settings& settings, Midi& midi,
            const Voicing& voicing, KeyMarkers& markers);

  KeyboardProfile Profile() const;
  bool ExactChords() const { return preferences_.exactChords; }

  // A pass: every measure the player reads up to its first one, then Start.
  void BeginPass();
  // Every message goes out due at `dueMs` on the playback clock (see Midi::SendShortMsg).
  void MeasureSought(const Text& brace);
  void BeforeStart(double dueMs);
  // The next measure was read, two clocks before its bar line.
  void MeasureAhead(const Text& brace, double dueMs);
  // The first clock of a measure has gone out.
  void Downbeat(double dueMs);
  // A player's request from the remote control, taken at the next clock: the next main
  // (A, B, C, D, then A again), which the keyboard takes at its next bar line, or a fill into
  // the main playing, which plays to the end of the measure.
  void NextMain(double dueMs);
  void FillNow(double dueMs);
  // The keyboard got Stop.
  void Stopped();
  // Called on the performance's thread whenever SectionsNow changes.
  std::function<void(const SectionsNow&)> onSectionsChanged;

  // A chord that goes out as a system exclusive chord message also sounds as its notes on the
  // chord channel: a MIDI file of the performance then plays in an ordinary player, which
  // passes over the message.
  void SetNotesWithChordMessages(bool on) { notesWithMessages_ = on; }

  // Releases the sounding chord, then, while `playing`, sends and marks `chord`. A chord
  // Voicing cannot voice is only released.
  void PlayChord(const SpelledChord& chord, bool playing, double dueMs);
  // Silences the sounding chord as it went out and hides the markers, which it does even
  // when nothing sounds.
  void ReleaseChord(double dueMs);
  // The chord sounding, as the chart spells it; root -1 when none.
  SpelledChord SoundingChord() const { return sounding_ ? chord_ : SpelledChord(); }

 private:
  void Send(Section section, double dueMs);
  void SendNow(const std::vector<Section>& sections, double dueMs);
  void ShowSections();
  static int Channel(int oneBased);
  // The chord message form: the profile's message, and the notes it sounds with.
  void SendChordMessage(const SpelledChord& chord, const ChordNotes& notes, double dueMs);
  void ReleaseChordMessage(double dueMs);

  const Preferences& preferences_;
  const Settings& settings_;
  Midi& midi_;
  const Voicing& voicing_;
  KeyMarkers& markers_;
  // The sections of the last measure the seek read, and the main marked before it.
  std::vector<Section> sought_;
  std::optional<Section> mainBefore_;
  // The main the keyboard plays, which the next fill leads into.
  Section currentMain_ = Section::MainA;
  // Fill or break waiting for its measure's first clock.
  std::vector<Section> held_;
  // What the keyboard was told: playing, and switching at its next bar line; and what the
  // window was last shown.
  std::optional<Section> playing_;
  std::optional<Section> switching_;
  SectionsNow shown_;
  // The notes of an exact chord that sounds, and their channel.
  std::vector<int16_t> heldNotes_;
  int heldChannel_ = 0;
  bool notesWithMessages_ = false;
  // The chord sounding and its keys, and whether it went out as a chord message, so its
  // release goes there too.
  bool sounding_ = false;
  SpelledChord chord_;
  ChordNotes notes_{-1, -1, -1, -1, -1};
  bool sentAsMessage_ = false;
};

}  // namespace vamplet
