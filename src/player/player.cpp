// The playback engine: the Play button, the play mode, the pass loop and the clock wait.
#include "player/player.h"

#include <algorithm>
#include <atomic>

#include "chords/chart_measures.h"
#include "chords/song_key.h"
#include "chords/spelling.h"
#include "player/keyboard_follower.h"

namespace vamplet {

Player::Player(SongCollection& songs, Settings& settings, Preferences& preferences,
               PerformanceChart& chart, ChartScanner& scanner, Midi& midi, Conductor& conductor,
               PlayClock& clock, PerformanceHost& host, PlayControls& controls, UiQueue& ui,
               Dialogs& dialogs)
    : songs_(songs),
      settings_(settings),
      chart_(chart),
      scanner_(scanner),
      midi_(midi),
      conductor_(conductor),
      clock_(clock),
      host_(host),
      controls_(controls),
      ui_(ui),
      dialogs_(dialogs),
      preferences_(preferences) {}

void Player::TogglePlay() {
  if (Playing) {
    Stop();
    return;
  }
  PlayAfterRest(0);
}

void Player::PlayAfterRest(int beats) {
  if (Playing) return;
  if (const Outcome playable = CheckPlayable(); playable.failed()) {
    dialogs_.MessageBox(playable.message(), kAppCaption, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  chart_.TakeText();
  const SongRecord* current = songs_.Current();
  if (current != nullptr) {
    // Nothing plays, so the window's thread may read the copy it just took.
    const Text& chart = chart_.ChartText();
    if (!HasMeasure(chart)) {
      // A song without a measure would end at once, and the next song would follow by itself.
      if (onNotice) onNotice(Text(kNoMeasureNotice));
      return;
    }
    key_ = SongKey(current->Info, chart);
  }
  EnterPlayMode();
  if (current != nullptr && onNotice) {
    if (const Text notice = sectionNotices_.BeforePlay(current->SongText, conductor_.Profile());
        !notice.empty())
      onNotice(notice);
  }
  PlaySelStart = chart_.SelStart();
  PlaySelEnd = PlaySelStart + chart_.SelLength();
  midi_.ForgetSendFailures();
  restBeats_ = beats;
  const uint64_t run = ++run_;
  // Following, the keyboard's clock drives the same passes (KeyboardFollower).
  following_ = follower_ != nullptr && preferences_.followKeyboardClock;
  host_.Start([this] { following_ ? follower_->Perform() : PlaySong(); },
              [this, run] { FinishPerformance(run); });
}

void Player::Stop() {
  LeavePlayMode();
  clock_.Wake();
  host_.Join();
}

void Player::FinishPerformance(uint64_t run) {
  if (run != run_) return;
  // The start is clipped by the box before the length is computed from it, as when the
  // two are set one after the other.
  const int32_t start = PlaySelStart;
  chart_.SelectChart(start, PlaySelEnd - std::min(start, TextLength()));
  chart_.FocusChart();
  // Stop leaves play mode before the performance ends; only an end by itself finds it on.
  const bool endedByItself = Playing;
  LeavePlayMode();
  if (const SongRecord* song = songs_.Current(); song != nullptr && showsPassTempo_)
    songs_.display().SetTempoCaption(NumberText(song->Tempo));
  midi_.ReportSendFailures();
  if (endedByItself && onEndedByItself) onEndedByItself();
}

void Player::EnterPlayMode() {
  controls_.SetPlayCaption(U"Stop");
  controls_.SetPlayControlsEnabled(false);
  Playing = true;
}

void Player::LeavePlayMode() {
  controls_.SetPlayCaption(U"Play");
  controls_.SetPlayControlsEnabled(true);
  Playing = false;
}

Outcome Player::CheckPlayable() {
  const SongRecord* song = songs_.Current();
  if (song == nullptr) return Outcome::Done();
  // The refusal names what plays; a drag always lands inside it.
  if (!kPlayableTempo.Contains(song->Tempo)) {
    return Outcome::Failed(
        U"This song's tempo is " + NumberText(song->Tempo) + U"; only tempos from " +
        NumberText(kPlayableTempo.lowest) + U" to " + NumberText(kPlayableTempo.highest) +
        U" can be played: " + playableAdvice_.tempo);
  }
  if (!kPlayableBeats.Contains(song->Beats)) {
    return Outcome::Failed(
        U"This song has " + NumberText(song->Beats) + U" beats per measure; set them between " +
        NumberText(kPlayableBeats.lowest) + U" and " + NumberText(kPlayableBeats.highest) +
        U" " + playableAdvice_.beats);
  }
  return Outcome::Done();
}

void Player::PlaySong() {
  performing_ = true;
  scanner_.Rewind();
  pass_ = 0;
  showsPassTempo_ = false;
  // The Play button has refused a song the engine cannot time (CheckPlayable).
  if (songs_.Current() != nullptr) {
    while (PassesRemain()) {
      RunPass();
      ++pass_;
    }
  }
  PostPosition(PlayPosition::Phase::Ended);
  performing_ = false;
}

void Player::RunPass() {
  SeekPassStart();

  TickTime = clock_.Now();
  lastDue_ = TickTime - kMinTickGapMs;
  sendDue_ = TickTime;
  if (pass_ == 0) {
    Rest(restBeats_);
    // A Stop in the silence before a song ends it before anything was sent.
    if (!Playing) return;
  } else {
    ShowPassTempo();
  }
  CountIn(Rules().CountInBeats(pass_));

  // The first measure's section is chosen before the keyboard starts (see Conductor).
  conductor_.BeforeStart(sendDue_);
  // Start goes with the first clock, on the count-in's grid.
  midi_.SendShortMsg(kStart, sendDue_);
  Beat = 1;
  Tick = 1;

  PlayFirstChord();

  while (Playing) {
    midi_.SendShortMsg(kTimingClock, sendDue_);
    if (!AdvanceTick()) break;
    Wait();
  }

  // After Stop the release goes out at once; at the end of the chart it keeps the grid.
  sendDue_ = std::max(lastDue_, clock_.Now());
  conductor_.ReleaseChord(sendDue_);
  if (Rules().repeat) scanner_.Rewind();
  midi_.SendShortMsg(kStop, sendDue_);
  conductor_.Stopped();
}

void Player::SeekFirstMeasure() {
  scanner_.BeginPass();
  scanner_.SetReadsSlashChords(conductor_.ExactChords());
  conductor_.BeginPass();
  do {
    measure_ = scanner_.SeekMeasure();
    conductor_.MeasureSought(measure_.brace);
  } while (scanner_.Position() <= PlaySelStart && scanner_.Position() < TextLength());

  chart_.FocusChart();
  chart_.SelectChart(measure_.start, static_cast<int32_t>(measure_.text.size()));
}

bool Player::CarryLastChord() {
  SpelledChord& first = measure_.chords[0];
  if (first.root >= 0) return true;
  if (measure_.lastChord.root < 0) return false;
  first.root = measure_.lastChord.root;
  first.type = measure_.lastChord.type;
  return true;
}

void Player::ShowPassTempo() {
  SongRecord* song = songs_.Current();
  if (song == nullptr) return;
  // The record keeps the song's own tempo; the Tempo label shows the pass's meanwhile.
  const int16_t recorded = std::atomic_ref<int16_t>(song->Tempo).load(std::memory_order_relaxed);
  if (const int16_t tempo = PassTempo(recorded, pass_); tempo != recorded) {
    showsPassTempo_ = true;
    ui_.Post([this, tempo] { songs_.display().SetTempoCaption(NumberText(tempo)); });
  }
}

bool Player::RepeatsSeamlessly() { return Rules().Seamless(); }

PassRules Player::Rules() {
  // The settings change only in play mode's locked controls and menus.
  return {.beats = Beats(),
          .repeat = settings_.Repeat,
          .seamless = preferences_.seamlessRepeat,
          .intro = settings_.Intro,
          .following = following_};
}

void Player::SeekFirstMeasureAgain() {
  // Read and highlighted as any next measure is; the keyboard runs on, so the sections of
  // the first measure go out as they would before Start.
  SeekFirstMeasure();
  conductor_.BeforeStart(sendDue_);
}

void Player::BeginNextPass() {
  // The first chord goes out as any chord change does, the carried one as after Start.
  ++pass_;
  ShowPassTempo();
  CarryLastChord();
}

void Player::SeekPassStart() {
  nextPassDue_ = false;
  sounding_ = {};
  Tick = 1;
  Beat = 1;
  SeekFirstMeasure();
}

void Player::PlayFirstChord() {
  if (CarryLastChord()) PlayBeatChord(measure_.chords[0]);
  PostPosition(PlayPosition::Phase::Playing);
}

bool Player::AdvanceTick() {
  if (Tick == 1 && Beat == 1) conductor_.Downbeat(sendDue_);
  switch (sectionRequest_.exchange(SectionRequest::None)) {
    case SectionRequest::NextMain: conductor_.NextMain(sendDue_); break;
    case SectionRequest::Fill: conductor_.FillNow(sendDue_); break;
    case SectionRequest::None: break;
  }
  if (settings_.Fill && UpperAscii(measure_.brace).find(U'F') != Text::npos) {
    if (Tick == 1) {
      ClickOn();
    } else if (Tick == 2) {
      ClickOff();
    }
  }
  ++Tick;
  // With seamless repeat the last beat of a pass keeps its 24th clock, and the next pass's
  // first measure is read where the next measure would be.
  if (Tick == kTicksPerBeat && Beat == Beats()) {
    const bool rangeEnds = scanner_.Position() > PlaySelEnd && PlaySelEnd != PlaySelStart;
    if (rangeEnds && !RepeatsSeamlessly()) return false;
    if (!rangeEnds) {
      measure_ = scanner_.ReadMeasure();
      conductor_.MeasureAhead(measure_.brace, sendDue_);
    }
    // The next pass begins with the next clock, which ends this beat.
    nextPassDue_ = (rangeEnds || scanner_.MeasuresRead() == 0) && RepeatsSeamlessly();
    if (nextPassDue_) SeekFirstMeasureAgain();
  }
  if (Tick > kTicksPerBeat) {
    // A pass whose seek found no measure lasts one beat.
    if (scanner_.MeasuresRead() == 0 && !nextPassDue_) {
      if (!RepeatsSeamlessly()) return false;
      nextPassDue_ = true;
      SeekFirstMeasureAgain();
    }
    Tick = 1;
    ++Beat;
    if (Beat > Beats() || nextPassDue_) Beat = 1;
    if (nextPassDue_) {
      nextPassDue_ = false;
      BeginNextPass();
    }
    const SpelledChord& chord = measure_.chords[static_cast<size_t>(Beat - 1)];
    if (chord.root >= 0) PlayBeatChord(chord);
    PostPosition(PlayPosition::Phase::Playing);
  }
  return true;
}

void Player::Rest(int beats) {
  for (int tick = 0; tick < beats * kTicksPerBeat && Playing; ++tick) Wait();
}

void Player::CountIn(int beats) {
  // The count-in does not test Playing: after Stop its remaining ticks run without waiting.
  while (Beat <= beats) {
    if (Tick == 1) {
      PostPosition(PlayPosition::Phase::CountIn);
      ClickOn();
    } else if (Tick == 2) {
      ClickOff();
    }
    ++Tick;
    if (Tick > kTicksPerBeat) {
      Tick = 1;
      ++Beat;
    }
    Wait();
  }
}

void Player::Wait() {
  // The tempo is read at every poll, so a drag applies from the next tick.
  while (true) {
    const double now = clock_.Now();
    if (!Playing) return;
    const double due = TickTime + TickPeriod();
    const double sendAt = std::max(due, lastDue_ + kMinTickGapMs);
    if (now >= sendAt) {
      TickTime = due;
      // A wake-up a little late keeps its planned instant, which an output that schedules
      // still meets; a tick held up for longer goes out now, and the ones after it follow a
      // millisecond apart until they are back on the grid.
      lastDue_ = now - sendAt < kLateToleranceMs ? sendAt : now;
      sendDue_ = lastDue_;
      return;
    }
    clock_.WaitUntil(sendAt);
  }
}

double Player::TickPeriod() {
  SongRecord* song = songs_.Current();
  // The tempo drag writes the record on the window's thread while the timing thread reads it.
  const int16_t recorded =
      song ? std::atomic_ref<int16_t>(song->Tempo).load(std::memory_order_relaxed)
           : kPlayableTempo.lowest;
  const int16_t tempo = std::clamp<int16_t>(PassTempo(recorded, pass_), kPlayableTempo.lowest,
                                            kPlayableTempo.highest);
  const int16_t ticksPerMinute = static_cast<int16_t>(kTicksPerBeat * tempo);
  return 60000.0 / ticksPerMinute;
}

int16_t Player::PassTempo(int16_t songTempo, int pass) const {
  // The practice options change only in the Settings menu, which play mode locks.
  if (pass <= 0 || !settings_.Repeat || !preferences_.speedUpRepeats) return songTempo;
  const int target = preferences_.speedUpTarget;
  if (target <= songTempo) return songTempo;
  return static_cast<int16_t>(
      std::min<long>(songTempo + static_cast<long>(preferences_.speedUpStep) * pass, target));
}

int16_t Player::Beats() {
  // Beats cannot change while playing (its label is disabled); the clamp keeps the beat
  // index inside the scanner's arrays whatever the record holds.
  const SongRecord* song = songs_.Current();
  return std::clamp<int16_t>(song ? song->Beats : kPlayableBeats.lowest, kPlayableBeats.lowest,
                             kPlayableBeats.highest);
}

bool Player::PassesRemain() const {
  return scanner_.Position() <= PlaySelEnd && scanner_.Position() < TextLength() && Playing;
}

int32_t Player::TextLength() const { return static_cast<int32_t>(chart_.ChartText().size()); }

void Player::PlayBeatChord(const SpelledChord& written) {
  // The transposition may change while playing (a pedal); it applies from the next chord.
  const int semitones =
      std::atomic_ref<int>(preferences_.transpose).load(std::memory_order_relaxed);
  sounding_ = TransposedChord(written, semitones, TargetAccidentals(key_, semitones));
  conductor_.PlayChord(sounding_, Playing, sendDue_);
}

void Player::PostPosition(PlayPosition::Phase phase) {
  if (!onPosition) return;
  PlayPosition position;
  position.phase = phase;
  position.beat = Beat;
  position.beats = Beats();
  position.measureStart = measure_.start;
  position.measureLength = static_cast<int32_t>(measure_.text.size());
  position.selStart = PlaySelStart;
  position.selEnd = PlaySelEnd;
  position.rules = Rules();
  position.pass = pass_;
  if (SongRecord* song = songs_.Current(); song != nullptr)
    position.tempo =
        PassTempo(std::atomic_ref<int16_t>(song->Tempo).load(std::memory_order_relaxed), pass_);
  position.transpose = std::atomic_ref<int>(preferences_.transpose).load(std::memory_order_relaxed);
  position.sounding = sounding_;
  // A copy goes to the window; the performance never waits for it.
  ui_.Post([this, position] { onPosition(position); });
}

void Player::RequestSection(SectionRequest request) {
  // The conductor and the MIDI module belong to the timing thread while a song plays.
  if (Playing) sectionRequest_ = request;
}

void Player::ClickOn() { midi_.SendClickMsg(kClickOnMsg, sendDue_); }

void Player::ClickOff() { midi_.SendClickMsg(kClickOffMsg, sendDue_); }

bool Player::AcceptsTyping(char32_t typed) const {
  return !Playing || typed == U'!' || typed == U'"';
}

void Player::Abort() {
  const bool wasPlaying = Playing.exchange(false);
  clock_.Wake();
  host_.Join();
  // A performance on its own thread has now ended and released its chord and sent Stop; one
  // that runs on this thread is still inside its wait, and the process is about to end.
  if (!performing_) return;
  if (conductor_.SoundingChord().root >= 0) conductor_.ReleaseChord(sendDue_);
  if (wasPlaying && !following_) midi_.SendShortMsg(kStop, sendDue_);
}

}  // namespace vamplet
