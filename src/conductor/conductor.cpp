// The keyboard conductor: chords in their form, section messages at their bar lines.
#include "conductor/conductor.h"

#include <algorithm>

#include "conductor/chord_messages.h"
#include "midi/short_message.h"

namespace vamplet {

namespace {

// A slash chord's bass sounds an octave below the voicing's lowest key (36).
constexpr int16_t kBassOctave = 24;

}  // namespace

Text SectionsText(const SectionsNow& now) {
  // Nothing playing and nothing due gives an empty text.
  if (!now.playing && !now.next) return {};
  Text text = now.playing ? SectionName(*now.playing) : Text(U"\u2013");
  if (now.next) text += U", next: " + SectionName(*now.next);
  return text;
}

Conductor::Conductor(const Preferences& preferences, const Settings& settings, Midi& midi,
                     const Voicing& voicing, KeyMarkers& markers)
    : preferences_(preferences),
      settings_(settings),
      midi_(midi),
      voicing_(voicing),
      markers_(markers) {}

KeyboardProfile Conductor::Profile() const {
  return ProfileNamed(preferences_.keyboard).value_or(KeyboardProfile::Generic);
}

// Clamped to 1..16, then made zero-based: 0 gives 0, 17 gives 15.
int Conductor::Channel(int oneBased) { return std::clamp(oneBased, 1, 16) - 1; }

void Conductor::BeginPass() {
  sought_.clear();
  mainBefore_.reset();
  held_.clear();
}

void Conductor::MeasureSought(const Text& brace) {
  // The previous measure's sections are checked before sought_ is replaced, so after the last call
  // mainBefore_ holds the last main marked before the pass's first measure.
  for (const Section section : sought_)
    if (IsMain(section)) mainBefore_ = section;
  sought_ = ParseSectionMarkers(brace);
}

void Conductor::BeforeStart(double dueMs) {
  // A fill before any main message then leads into the main marked before, else Main A.
  currentMain_ = mainBefore_.value_or(Section::MainA);
  const bool switches = std::any_of(sought_.begin(), sought_.end(),
                                    [](Section s) { return !PlaysWithinItsMeasure(s); });
  // The earlier main goes out only when the first measure itself switches nothing at its bar line.
  if (!switches && mainBefore_) Send(*mainBefore_, dueMs);
  // A fill or break of the first measure waits in held_ for its first Downbeat.
  SendNow(sought_, dueMs);
  ShowSections();
}

void Conductor::MeasureAhead(const Text& brace, double dueMs) {
  SendNow(ParseSectionMarkers(brace), dueMs);
  ShowSections();
}

void Conductor::SendNow(const std::vector<Section>& sections, double dueMs) {
  for (const Section section : sections) {
    if (PlaysWithinItsMeasure(section))
      held_.push_back(section);
    else
      Send(section, dueMs);
  }
}

// A switch taken at this bar line becomes what plays; a fill or break that played the last measure
// gives way to currentMain_.
void Conductor::Downbeat(double dueMs) {
  // The measure that starts now plays what its bar line switched to; a fill or break of the
  // measure before has led back into the main.
  if (switching_) {
    playing_ = switching_;
    switching_.reset();
  } else if (playing_ && PlaysWithinItsMeasure(*playing_)) {
    playing_ = currentMain_;
  }
  // Held fills and breaks go out right after the first clock and play to the measure's end.
  for (const Section section : held_) Send(section, dueMs);
  held_.clear();
  ShowSections();
}

void Conductor::NextMain(double dueMs) {
  // Counts from MainA and wraps after four: with currentMain_ three past MainA, (3 + 1) % 4 = 0,
  // back to MainA.
  const int next = (static_cast<int>(currentMain_) - static_cast<int>(Section::MainA) + 1) % 4;
  Send(static_cast<Section>(static_cast<int>(Section::MainA) + next), dueMs);
  ShowSections();
}

void Conductor::FillNow(double dueMs) {
  Send(Section::Fill, dueMs);
  ShowSections();
}

void Conductor::Stopped() {
  playing_.reset();
  switching_.reset();
  ShowSections();
}

void Conductor::ShowSections() {
  SectionsNow now{playing_, switching_};
  // A fill or break waiting for the next measure is what comes next within the bar line's.
  if (!now.next && !held_.empty() && !CueMessages(Profile(), CueOf(held_.back(), currentMain_),
                                                  0).empty())
    now.next = held_.back();
  // The callback fires only on a change.
  if (now == shown_) return;
  shown_ = now;
  if (onSectionsChanged) onSectionsChanged(now);
}

void Conductor::Send(Section section, double dueMs) {
  // Set before CueOf, so a main's cue names itself and later fills lead into it.
  if (IsMain(section)) currentMain_ = section;
  const auto messages = CueMessages(Profile(), CueOf(section, currentMain_),
                                    Channel(preferences_.controlChannel));
  // Only what reaches the keyboard changes what it plays.
  if (!messages.empty()) (PlaysWithinItsMeasure(section) ? playing_ : switching_) = section;
  for (const std::vector<uint8_t>& bytes : messages) {
    // A message starting 0xF0 is system exclusive and goes whole; others are packed, with missing
    // data bytes as 0.
    if (bytes.front() == 0xF0)
      midi_.SendLongMsg(bytes, dueMs);
    else
      midi_.SendShortMsg(
          PackShortMsg(bytes[0], bytes.size() > 1 ? bytes[1] : 0, bytes.size() > 2 ? bytes[2] : 0),
          dueMs);
  }
}

void Conductor::PlayChord(const SpelledChord& chord, bool playing, double dueMs) {
  // The old chord is silenced and its markers hidden first, even when nothing new follows.
  ReleaseChord(dueMs);
  if (!playing || !Voicing::CanVoice(chord)) return;

  // A chord message names the chord itself; the markers then show all of its keys.
  const bool asMessage = preferences_.exactChords;
  const ChordNotes notes = voicing_.Notes(chord, asMessage ? Fingering::Full : settings_.Fingering);
  sounding_ = true;
  chord_ = chord;
  notes_ = notes;
  // With exact chords but Chords off, nothing is sent, yet the markers still show the full
  // voicing.
  sentAsMessage_ = asMessage && settings_.Chords;
  if (sentAsMessage_) SendChordMessage(chord, notes, dueMs);
  const int channel = settings_.ChordChannel;
  for (size_t i = 0; i < notes.size(); ++i) {
    if (notes[i] < 0) continue;
    if (settings_.Chords && !asMessage)
      midi_.SendShortMsg(PackShortMsg(kNoteOn + channel, notes[i], kChordVelocity), dueMs);
    // Each marker carries the key's tone slot.
    markers_.ShowActiveKey(notes[i], static_cast<int16_t>(i));
  }
}

void Conductor::ReleaseChord(double dueMs) {
  // The release takes the path the chord went out on: held notes for the message form, notes_ on
  // the chord channel otherwise.
  if (sounding_ && sentAsMessage_) {
    ReleaseChordMessage(dueMs);
  } else if (sounding_ && settings_.Chords) {
    const int channel = settings_.ChordChannel;
    for (const int16_t note : notes_)
      if (note >= 0)
        midi_.SendShortMsg(PackShortMsg(kNoteOff + channel, note, kChordVelocity), dueMs);
  }
  markers_.HideMarkers();
  sounding_ = false;
  sentAsMessage_ = false;
}

void Conductor::SendChordMessage(const SpelledChord& chord, const ChordNotes& notes, double dueMs) {
  const KeyboardProfile profile = Profile();
  SpelledChord sent = chord;
  // A profile without on-bass drops it from the message and from the held notes alike.
  if (!CarriesOnBass(profile)) sent.bass = -1;
  switch (ExactChordFormOf(profile)) {
    case ExactChordForm::ChordControlSysEx:
      midi_.SendLongMsg(ChordControlMessage(sent), dueMs);
      // Without notes alongside, the message alone sounds and heldNotes_ stays empty from the last
      // release.
      if (!notesWithMessages_) return;
      // ChordChannel is added to kNoteOn unchanged elsewhere, so it is zero-based; the +1 gives
      // Channel the one-based number it expects.
      heldChannel_ = Channel(settings_.ChordChannel + 1);
      break;
    case ExactChordForm::FullVoicingOnChordChannel:
      heldChannel_ = Channel(preferences_.chordChannel);
      break;
    case ExactChordForm::FullVoicing: heldChannel_ = Channel(settings_.ChordChannel + 1); break;
  }
  heldNotes_.clear();
  // The bass sounds at 24 + its pitch class: C/E gives 28, below the voicing's 36.
  if (sent.bass >= 0) heldNotes_.push_back(static_cast<int16_t>(kBassOctave + sent.bass));
  for (const int16_t note : notes)
    if (note >= 0) heldNotes_.push_back(note);
  for (const int16_t note : heldNotes_)
    midi_.SendShortMsg(PackShortMsg(kNoteOn + heldChannel_, note, kChordVelocity), dueMs);
}

void Conductor::ReleaseChordMessage(double dueMs) {
  for (const int16_t note : heldNotes_)
    midi_.SendShortMsg(PackShortMsg(kNoteOff + heldChannel_, note, kChordVelocity), dueMs);
  // Emptied so a second release sends nothing.
  heldNotes_.clear();
}

}  // namespace vamplet
