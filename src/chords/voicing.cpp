// Chord voicing: the keys of a chord in the chosen fingering, sent as notes and marked.
#include "chords/voicing.h"

namespace vamplet {

namespace {

constexpr int16_t kLowestNote = 36;

}  // namespace

Voicing::Voicing(const ChordTypeTable& types, const Settings& settings, ShortMessageSink& midi,
                 KeyMarkers& markers)
    : types_(types), settings_(settings), midi_(midi), markers_(markers) {}

bool Voicing::IsBlackKey(int16_t note) {
  switch (note % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10: return true;
    default: return false;
  }
}

void Voicing::PlayChord(int16_t beatRoot, int16_t beatType, bool playing) {
  SpelledChord chord;
  chord.root = beatRoot;
  chord.type = beatType;
  PlayChord(chord, playing);
}

void Voicing::PlayChord(const SpelledChord& chord, bool playing) {
  ReleaseChord();
  if (!playing) return;
  // A root or type from outside the tables would address keys and entries that do not exist.
  if (chord.root < 0 || chord.root > 11 || chord.type < 0 || chord.type >= kChordTypeCount) return;

  CurRoot = chord.root;
  CurType = chord.type;
  CurChord = chord;
  const ChordTypeDef& type = types_.ChordTypes[CurType];
  const bool asMessage = messages_ != nullptr && messages_->SendsChordMessages();
  // A chord message names the chord itself; the markers then show all of its keys.
  const Fingering fingering = asMessage ? Fingering::Full : settings_.Fingering;

  if (fingering == Fingering::Full || fingering == Fingering::ThreeFinger ||
      fingering == Fingering::ThreeFingerInverted) {
    for (size_t i = 0; i < ChordNotes.size(); ++i)
      ChordNotes[i] = type.Interval[i] == -1
                          ? int16_t{-1}
                          : static_cast<int16_t>(kLowestNote + CurRoot + type.Interval[i]);
    if (fingering != Fingering::Full) {
      // Keyboards recognise a seventh chord from root, third and seventh; the fifth goes.
      ChordNotes[4] = -1;
      ChordNotes[type.ThreeFingerDropsFifth ? 2 : 3] = -1;
    }
    if (fingering == Fingering::ThreeFingerInverted) {
      for (int16_t& note : ChordNotes)
        if (note != -1) note = note % 12 + kLowestNote;
    }
  } else {
    ChordNotes.fill(-1);
    const int16_t rootKey = CurRoot < 2 ? 48 + CurRoot : kLowestNote + CurRoot;
    if (fingering == Fingering::SingleFingerYamaha) {
      ChordNotes[0] = rootKey;
      if (type.Seventh) {
        ChordNotes[1] = rootKey - 1;
        if (IsBlackKey(ChordNotes[1])) --ChordNotes[1];
      }
      if (type.Minor) {
        ChordNotes[1] = rootKey - 1;
        if (!IsBlackKey(ChordNotes[1])) --ChordNotes[1];
      }
    } else if (fingering == Fingering::SingleFingerRoland) {
      ChordNotes[0] = rootKey;
      if (type.MajorSeventh)
        ChordNotes[1] = rootKey - 1;
      else if (type.Minor)
        ChordNotes[1] = rootKey + 3;
      else if (type.Seventh)
        ChordNotes[1] = rootKey - 2;
      else if (type.Diminished)
        ChordNotes[1] = rootKey + 6;
    }
  }

  sentAsMessage_ = asMessage && settings_.Chords;
  if (sentAsMessage_) messages_->SendChord(chord, ChordNotes);
  const int channel = settings_.ChordChannel;
  for (size_t i = 0; i < ChordNotes.size(); ++i) {
    if (ChordNotes[i] < 0) continue;
    if (settings_.Chords && !asMessage)
      midi_.SendShortMsg(PackShortMsg(kNoteOn + channel, ChordNotes[i], kChordVelocity));
    markers_.ShowActiveKey(ChordNotes[i], static_cast<int16_t>(i));
  }
}

void Voicing::ReleaseChord() {
  if (CurRoot >= 0 && sentAsMessage_) {
    messages_->ReleaseChord();
  } else if (CurRoot >= 0 && settings_.Chords) {
    const int channel = settings_.ChordChannel;
    for (int16_t note : ChordNotes)
      if (note >= 0) midi_.SendShortMsg(PackShortMsg(kNoteOff + channel, note, kChordVelocity));
  }
  markers_.HideMarkers();
  CurRoot = -1;
  sentAsMessage_ = false;
}

}  // namespace vamplet
