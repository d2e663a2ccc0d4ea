// The performance on the keyboard's clock: passes, resumption and the wait for each clock.
#include "player/keyboard_follower.h"

#include <algorithm>
#include <cmath>

#include "midi/midi_out_service.h"
#include "player/player.h"

namespace vamplet {

namespace {
// A Song Position Pointer counts sixteenths, six clocks each.
constexpr int32_t kClocksPerSixteenth = 6;
// How long one wait lasts at most while the window already says it waits.
constexpr double kIdleWaitMs = 1000;
}  // namespace

KeyboardFollower::KeyboardFollower(Player& player, ClockInput& input, PlayClock& clock, UiQueue& ui)
    : player_(player), input_(&input), clock_(clock), ui_(ui) {}

void KeyboardFollower::Transport(const ClockMessage& message) {
  if (player_.Playing) return;
  switch (message.Status()) {
    case kStart: StartAt(0, message.sequence); break;
    case kContinue: StartAt(resumeTick_, message.sequence); break;
    case kSongPosition: resumeTick_ = message.SongPosition() * kClocksPerSixteenth; break;
    default: break;
  }
}

void KeyboardFollower::StartAt(int32_t tick, uint64_t sequence) {
  armed_ = StartPoint{tick, sequence};
  player_.PlayAfterRest(0);
  // A song that cannot be played leaves the start unused; a performance that ran has taken
  // it before it cleared Playing.
  if (!player_.Playing) armed_.reset();
}

void KeyboardFollower::Perform() {
  Player& p = player_;
  p.performing_ = true;
  // The Play button starts at the caret with what arrives from now on.
  const StartPoint start = armed_.value_or(StartPoint{0, input_->LastSequence()});
  armed_.reset();
  since_ = start.sequence;
  // Everything goes out the moment its clock has come; an output that schedules sends it in
  // its next cycle.
  p.sendDue_ = kSendAtOnce;
  lastClockMs_ = clock_.Now();
  clocksTimed_ = 0;
  measuredBpm_ = 0;
  waiting_ = false;
  Show({KeyboardClockReading::State::Listening, 0});
  p.scanner_.Rewind();
  p.pass_ = 0;
  p.showsPassTempo_ = false;
  int32_t startTick = start.tick;
  if (p.songs_.Current() != nullptr) {
    while (p.PassesRemain()) {
      const PassEnd end = RunPass(startTick);
      startTick = 0;
      ++p.pass_;
      if (end == PassEnd::KeyboardStop) {
        // Not an end by itself: no next song follows until the keyboard starts again.
        p.Playing = false;
      } else if (end == PassEnd::Restart) {
        p.scanner_.Rewind();
        p.pass_ = 0;
      }
    }
  }
  Show({});
  p.PostPosition(PlayPosition::Phase::Ended);
  p.performing_ = false;
}

KeyboardFollower::PassEnd KeyboardFollower::RunPass(int32_t startTick) {
  Player& p = player_;
  p.SeekPassStart();
  position_ = startTick;
  bool on = true;
  if (startTick > 0) {
    on = ResumeAt(startTick);
  } else {
    // The first measure's section goes out before the first chord, as before a Start.
    p.conductor_.BeforeStart(p.sendDue_);
    p.PlayFirstChord();
  }
  PassEnd end = on ? PassEnd::Stopped : PassEnd::Finished;
  while (on) {
    const std::optional<ClockMessage> message = Await();
    if (!message) {
      // The end of a script stands for the keyboard's Stop.
      end = p.Playing ? PassEnd::KeyboardStop : PassEnd::Stopped;
      break;
    }
    const uint32_t status = message->Status();
    if (status == kStop) {
      end = PassEnd::KeyboardStop;
      break;
    }
    if (status == kStart) {
      end = PassEnd::Restart;
      break;
    }
    if (status != kTimingClock) continue;  // Continue and Song Position only while stopped
    ClockArrived(message->timeMs);
    ++position_;
    const int pass = p.pass_;
    if (!p.AdvanceTick()) {
      end = PassEnd::Finished;
      break;
    }
    // A seamless repeat began the next pass with this clock: Continue counts from there.
    if (p.pass_ != pass) position_ = 0;
    if (p.Tick == 1 && measuredBpm_ > 0) Show(Listening());
  }
  resumeTick_ = position_;
  p.conductor_.ReleaseChord(p.sendDue_);
  p.conductor_.Stopped();
  if (end != PassEnd::Finished) return end;
  if (p.Rules().repeat) p.scanner_.Rewind();
  // A selection ends one clock before its last beat does; the keyboard's beat runs on, and
  // the next pass starts with the keyboard's next beat.
  int rest = kTicksPerBeat + 1 - p.Tick;
  while (rest > 0 && p.PassesRemain()) {
    const std::optional<ClockMessage> message = Await();
    if (!message || message->Status() == kStop) return PassEnd::KeyboardStop;
    if (message->Status() == kStart) return PassEnd::Restart;
    if (message->Status() == kTimingClock) {
      ClockArrived(message->timeMs);
      --rest;
    }
  }
  return end;
}

bool KeyboardFollower::ResumeAt(int32_t tick) {
  Player& p = player_;
  ChartScanner& scanner = p.scanner_;
  // The chord that sounds, followed as the ticks would change it.
  SpelledChord sounding = p.measure_.chords[0];
  if (sounding.root < 0 && p.measure_.lastChord.root >= 0) sounding = p.measure_.lastChord;
  p.Beat = 1;
  p.Tick = 1;
  bool readAhead = false;
  bool moved = false;
  for (int32_t k = 1; k <= tick; ++k) {
    ++p.Tick;
    if (p.Tick == kTicksPerBeat && p.Beat == p.Beats()) {
      if (scanner.Position() > p.PlaySelEnd && p.PlaySelEnd != p.PlaySelStart) return false;
      if (k == tick) {
        // The next measure is read right after this clock: as the tick step reads it.
        readAhead = true;
      } else {
        p.measure_ = scanner.SeekMeasure();
        p.conductor_.MeasureSought(p.measure_.brace);
        moved = true;
      }
    }
    if (p.Tick > kTicksPerBeat) {
      if (scanner.MeasuresRead() == 0) return false;
      p.Tick = 1;
      if (++p.Beat > p.Beats()) p.Beat = 1;
      const SpelledChord& chord = p.measure_.chords[static_cast<size_t>(p.Beat - 1)];
      if (chord.root >= 0) sounding = chord;
    }
  }
  if (moved) p.chart_.SelectChart(p.measure_.start, static_cast<int32_t>(p.measure_.text.size()));
  p.conductor_.BeforeStart(p.sendDue_);
  if (sounding.root >= 0) {
    // The current beat's place in the arrays has served; the chord to sound stands in it.
    p.measure_.chords[static_cast<size_t>(p.Beat - 1)] = sounding;
    p.PlayBeatChord(sounding);
  }
  if (readAhead) {
    p.measure_ = scanner.ReadMeasure();
    p.conductor_.MeasureAhead(p.measure_.brace, p.sendDue_);
  }
  p.PostPosition(PlayPosition::Phase::Playing);
  return true;
}

std::optional<ClockMessage> KeyboardFollower::Await() {
  while (player_.Playing) {
    if (std::optional<ClockMessage> message = input_->Take()) {
      if (message->sequence <= since_) continue;
      return message;
    }
    if (input_->Ended()) return std::nullopt;
    const double now = clock_.Now();
    const double stallAt = lastClockMs_ + kStallBeats * BeatMs();
    if (!waiting_ && now >= stallAt) {
      // The chord sounds on; the clock that comes back goes on from here.
      waiting_ = true;
      Show({KeyboardClockReading::State::Waiting, Listening().bpm});
      continue;
    }
    const double until = waiting_ ? now + kIdleWaitMs : stallAt;
    clock_.WaitUntil(std::min(until, input_->NextArrival()));
  }
  return std::nullopt;
}

void KeyboardFollower::ClockArrived(double timeMs) {
  if (waiting_) {
    // The silence is no tempo: the measure starts again from this clock.
    waiting_ = false;
    clocksTimed_ = 0;
    Show(Listening());
  }
  lastClockMs_ = timeMs;
  clockTimes_[clocksTimed_ % clockTimes_.size()] = timeMs;
  ++clocksTimed_;
  if (clocksTimed_ < clockTimes_.size()) return;
  const double beatMs =
      timeMs - clockTimes_[(clocksTimed_ - clockTimes_.size()) % clockTimes_.size()];
  if (beatMs > 0) measuredBpm_ = 60000.0 / beatMs;
}

double KeyboardFollower::BeatMs() const {
  if (measuredBpm_ > 0) return 60000.0 / measuredBpm_;
  const SongRecord* song = player_.songs_.Current();
  const int tempo =
      song ? std::clamp<int>(song->Tempo, kPlayableTempo.lowest, kPlayableTempo.highest)
           : kPlayableTempo.lowest;
  return 60000.0 / tempo;
}

KeyboardClockReading KeyboardFollower::Listening() const {
  return {KeyboardClockReading::State::Listening, static_cast<int>(std::lround(measuredBpm_))};
}

void KeyboardFollower::Show(const KeyboardClockReading& reading) {
  if (reading == shown_) return;
  shown_ = reading;
  ui_.Post([this, reading] {
    if (display_ != nullptr) display_->ShowKeyboardClock(reading);
  });
}

}  // namespace vamplet
