// The keyboard conductor: section messages at their bar lines and chords as messages.
#include "conductor/conductor.h"

#include <algorithm>

#include "conductor/chord_messages.h"
#include "midi/short_message_sink.h"

namespace vamplet {

namespace {

// A slash chord's bass sounds an octave below the voicing's lowest key (36).
constexpr int16_t kBassOctave = 24;

}  // namespace

Conductor::Conductor(const Preferences& preferences, const Settings& settings, Midi& midi)
    : preferences_(preferences), settings_(settings), midi_(midi) {}

KeyboardProfile Conductor::Profile() const {
  return ProfileNamed(preferences_.keyboard).value_or(KeyboardProfile::Generic);
}

int Conductor::Channel(int oneBased) { return std::clamp(oneBased, 1, 16) - 1; }

void Conductor::BeginPass() {
  sought_.clear();
  mainBefore_.reset();
  held_.clear();
}

void Conductor::MeasureSought(const Text& brace) {
  for (const Section section : sought_)
    if (IsMain(section)) mainBefore_ = section;
  sought_ = ParseSectionMarkers(brace);
}

void Conductor::BeforeStart() {
  currentMain_ = mainBefore_.value_or(Section::MainA);
  const bool switches = std::any_of(sought_.begin(), sought_.end(),
                                    [](Section s) { return !PlaysWithinItsMeasure(s); });
  if (!switches && mainBefore_) Send(*mainBefore_);
  SendNow(sought_);
}

void Conductor::MeasureAhead(const Text& brace) { SendNow(ParseSectionMarkers(brace)); }

void Conductor::SendNow(const std::vector<Section>& sections) {
  for (const Section section : sections) {
    if (PlaysWithinItsMeasure(section))
      held_.push_back(section);
    else
      Send(section);
  }
}

void Conductor::Downbeat() {
  for (const Section section : held_) Send(section);
  held_.clear();
}

void Conductor::NextMain() {
  const int next = (static_cast<int>(currentMain_) - static_cast<int>(Section::MainA) + 1) % 4;
  Send(static_cast<Section>(static_cast<int>(Section::MainA) + next));
}

void Conductor::FillNow() { Send(Section::Fill); }

void Conductor::Send(Section section) {
  if (IsMain(section)) currentMain_ = section;
  const auto messages = CueMessages(Profile(), CueOf(section, currentMain_),
                                    Channel(preferences_.korgControlChannel));
  for (const std::vector<uint8_t>& bytes : messages) {
    if (bytes.front() == 0xF0)
      midi_.SendLongMsg(bytes);
    else
      midi_.SendShortMsg(
          PackShortMsg(bytes[0], bytes.size() > 1 ? bytes[1] : 0, bytes.size() > 2 ? bytes[2] : 0));
  }
}

void Conductor::SendChord(const SpelledChord& chord, const std::array<int16_t, 5>& notes) {
  const KeyboardProfile profile = Profile();
  SpelledChord sent = chord;
  if (!CarriesOnBass(profile)) sent.bass = -1;
  switch (ExactChordFormOf(profile)) {
    case ExactChordForm::ChordControlSysEx:
      midi_.SendLongMsg(ChordControlMessage(sent));
      if (!notesWithMessages_) return;
      heldChannel_ = Channel(settings_.ChordChannel + 1);
      break;
    case ExactChordForm::FullVoicingOnChordChannel:
      heldChannel_ = Channel(preferences_.korgChordChannel);
      break;
    case ExactChordForm::FullVoicing: heldChannel_ = Channel(settings_.ChordChannel + 1); break;
  }
  heldNotes_.clear();
  if (sent.bass >= 0) heldNotes_.push_back(static_cast<int16_t>(kBassOctave + sent.bass));
  for (const int16_t note : notes)
    if (note >= 0) heldNotes_.push_back(note);
  for (const int16_t note : heldNotes_)
    midi_.SendShortMsg(PackShortMsg(kNoteOn + heldChannel_, note, kChordVelocity));
}

void Conductor::ReleaseChord() {
  for (const int16_t note : heldNotes_)
    midi_.SendShortMsg(PackShortMsg(kNoteOff + heldChannel_, note, kChordVelocity));
  heldNotes_.clear();
}

}  // namespace vamplet
