// The stage view's model: the current chord, the changes ahead, the place in the song.
#include "player/stage_model.h"

#include "chords/spelling.h"

namespace vamplet {

namespace {

// The longest stretch looked through for the next changes, in measures.
constexpr int kLookAheadMeasures = 64;

bool SameChord(const SpelledChord& a, const SpelledChord& b) {
  return a.root == b.root && a.type == b.type && a.bass == b.bass;
}

Text Signed(int value) { return (value > 0 ? U"+" : U"") + NumberText(value); }

}  // namespace

void StageModel::ShowSong(StageSong song) {
  song_ = std::move(song);
  if (song_.chart != chartRead_ || song_.slashChords != slashRead_) {
    chart_ = StageChart(song_.chart, song_.slashChords);
    chartRead_ = song_.chart;
    slashRead_ = song_.slashChords;
    measureIndex_ = chart_.MeasureAt(position_.measureStart);
  }
}

void StageModel::Advance(const PlayPosition& position) {
  position_ = position;
  if (position.phase == PlayPosition::Phase::Ended) {
    measureIndex_ = -1;
    queued_.clear();
    // Play mode ends with the performance; a song that follows by itself enters it again.
    song_.playMode = false;
    return;
  }
  measureIndex_ = chart_.MeasureAt(position.measureStart);
  // A queued section is taken at the next bar line.
  if (position.phase == PlayPosition::Phase::Playing && position.beat == 1) {
    ++downbeats_;
    if (downbeats_ > queuedAt_) queued_.clear();
  }
}

void StageModel::QueueSection(bool fill) {
  if (position_.phase == PlayPosition::Phase::Ended) return;
  queued_ = fill ? U"fill" : U"next main";
  queuedAt_ = downbeats_;
}

void StageModel::ShowKeyboardClock(const KeyboardClockReading& reading) {
  // The performance's end switches the reading off; its last tempo stays until the next.
  if (reading.state == KeyboardClockReading::State::Off) {
    keyboardClock_.state = reading.state;
    return;
  }
  keyboardClock_ = reading;
}

bool StageModel::ConfirmStep(int direction, const Text& title, double nowMs) {
  if (step_ && step_->direction == direction && nowMs < step_->until) {
    step_.reset();
    return true;
  }
  // At either end of the list there is nowhere to go, and the step changes nothing anyway.
  if (title.empty()) {
    step_.reset();
    return true;
  }
  step_ = Step{direction, title, nowMs + kStepConfirmMs};
  return false;
}

std::vector<Text> StageModel::Changes() const {
  std::vector<Text> changes;
  const std::vector<StageMeasure>& measures = chart_.measures();
  const int first = chart_.FirstPlayed(position_.selStart);
  const BeatOrder order(position_.rules, first,
                        chart_.LastPlayed(position_.selStart, position_.selEnd));
  if (measureIndex_ < 0 || first < 0) return changes;
  // The walk follows the performance's own order of beats, count-ins and passes included.
  BeatPlace at{position_.phase == PlayPosition::Phase::CountIn, measureIndex_, position_.beat,
               position_.pass};
  SpelledChord previous = position_.sounding;
  const int longest = kLookAheadMeasures * position_.rules.beats;
  for (int until = 1; changes.size() < kChangesShown && until <= longest; ++until) {
    const std::optional<BeatPlace> next = order.After(at);
    if (!next) break;
    at = *next;
    if (at.countIn) continue;
    const StageMeasure& measure = measures[static_cast<size_t>(at.measure)];
    SpelledChord chord = measure.chords[static_cast<size_t>(at.beat - 1)];
    // A pass's first beat without a chord plays the last one written before it.
    if (chord.root < 0 && at.beat == 1 && at.measure == first) chord = measure.carried;
    if (chord.root < 0) continue;
    chord = TransposedChord(chord, song_.transpose, TargetAccidentals(song_.key, song_.transpose));
    if (SameChord(chord, previous)) continue;
    changes.push_back(ChordSymbol(chord, types_) + U" in " + NumberText(until));
    previous = chord;
  }
  return changes;
}

StageFrame StageModel::Frame(double nowMs) const {
  StageFrame frame;
  frame.title = song_.title;
  frame.keyboard = song_.keyboard;
  frame.transposition =
      song_.transpose == 0 ? Text(U"As written") : U"Transpose " + Signed(song_.transpose);
  if (song_.setListEntry > 0)
    frame.setListEntry =
        U"Song " + NumberText(song_.setListEntry) + U" of " + NumberText(song_.setListLength);
  if (!song_.nextTitle.empty())
    frame.nextSong = U"Next: " + song_.nextTitle;
  else if (song_.setListEntry > 0)
    frame.nextSong = U"Last song of the set";
  if (!queued_.empty()) frame.sectionQueued = U"Queued: " + queued_;

  frame.playing = Playing();
  // On the keyboard's clock the keyboard keeps the tempo, whatever the song says.
  if (frame.playing && position_.rules.following) {
    frame.tempo = U"Keyboard " +
                  (keyboardClock_.bpm > 0 ? NumberText(keyboardClock_.bpm) : Text(U"-")) + U" BPM";
    if (keyboardClock_.state == KeyboardClockReading::State::Waiting)
      frame.prompt = keyboardClock_.Caption();
  } else {
    frame.tempo = NumberText(frame.playing ? position_.tempo : song_.tempo) + U" BPM";
  }
  if (!frame.playing) {
    frame.beats = song_.beats;
    if (song_.following)
      frame.prompt = U"Press Start on the keyboard";
    else if (song_.playMode)
      frame.prompt = U"Starting by itself...";
    else
      frame.prompt = U"Press Play (" +
                     (song_.playControl.empty() ? Text(U"F5") : U"pedal: " + song_.playControl) +
                     U")";
    if (step_ && nowMs < step_->until)
      frame.prompt = (step_->direction > 0 ? U"Next: " : U"Previous: ") + step_->title +
                     U" (press again to go)";
    return frame;
  }

  frame.beats = position_.beats;
  frame.beat = position_.beat;
  frame.changes = Changes();
  if (position_.phase == PlayPosition::Phase::CountIn) {
    frame.countIn = position_.beats - position_.beat + 1;
    frame.position = U"Count-in";
  } else {
    frame.chord = ChordSymbol(position_.sounding, types_);
    frame.measure = measureIndex_ + 1;
    frame.position = U"Measure " + NumberText(frame.measure) + U", beat " + NumberText(frame.beat) +
                     U" of " + NumberText(frame.beats);
  }
  if (measureIndex_ < 0) return frame;
  const std::vector<StageMeasure>& measures = chart_.measures();
  const StageMeasure& at = measures[static_cast<size_t>(measureIndex_)];
  frame.section = at.section;
  frame.lyric = chart_.Lyrics(at.line);
  // The next chart line in the order played: a later one of the pass, or the pass's first
  // line again when a repeat goes round.
  const int first = chart_.FirstPlayed(position_.selStart);
  const int last = chart_.LastPlayed(position_.selStart, position_.selEnd);
  for (int measure = measureIndex_ + 1; measure <= last; ++measure) {
    if (const int line = measures[static_cast<size_t>(measure)].line; line != at.line) {
      frame.nextLyric = chart_.Lyrics(line);
      return frame;
    }
  }
  if (position_.rules.repeat && first >= 0)
    frame.nextLyric = chart_.Lyrics(measures[static_cast<size_t>(first)].line);
  return frame;
}

}  // namespace vamplet
