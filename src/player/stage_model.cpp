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
  const int last = chart_.LastPlayed(position_.selStart, position_.selEnd);
  const int beats = position_.beats;
  if (measureIndex_ < 0 || first < 0 || beats <= 0) return changes;
  const bool countingIn = position_.phase == PlayPosition::Phase::CountIn;
  int measure = measureIndex_;
  // During the count-in the walk starts before the first beat of the first measure.
  int beat = countingIn ? 0 : position_.beat;
  int until = countingIn ? beats - position_.beat : 0;
  SpelledChord previous = position_.sounding;
  for (int walked = 0; changes.size() < kChangesShown && walked < kLookAheadMeasures * beats;
       ++walked) {
    ++until;
    bool passStarts = countingIn && walked == 0;
    if (beat < beats) {
      ++beat;
    } else {
      if (measure >= last || measure < first) {
        if (!position_.repeat) break;
        // Each pass starts anew, after its own count-in.
        measure = first;
        passStarts = true;
        if (position_.countsIn) until += beats;
      } else {
        ++measure;
      }
      beat = 1;
    }
    const StageMeasure& at = measures[static_cast<size_t>(measure)];
    SpelledChord chord = at.chords[static_cast<size_t>(beat - 1)];
    if (chord.root < 0 && beat == 1 && passStarts) chord = at.carried;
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
  frame.tempo = NumberText(frame.playing ? position_.tempo : song_.tempo) + U" BPM";
  if (!frame.playing) {
    frame.beats = song_.beats;
    frame.prompt =
        song_.playMode
            ? Text(U"Starting by itself...")
            : U"Press Play (" +
                  (song_.playControl.empty() ? Text(U"F5") : U"pedal: " + song_.playControl) + U")";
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
  if (position_.repeat && first >= 0)
    frame.nextLyric = chart_.Lyrics(measures[static_cast<size_t>(first)].line);
  return frame;
}

}  // namespace vamplet
