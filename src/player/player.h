// The playback engine: MIDI clock, count-in, chord changes, fills, highlight, ranges, repeat.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "chords/chart_scanner.h"
#include "chords/spelling.h"
#include "conductor/conductor.h"
#include "conductor/section_notices.h"
#include "core/dialogs.h"
#include "core/outcome.h"
#include "midi/midi.h"
#include "midi/short_message.h"
#include "player/beat_order.h"
#include "player/performance_chart.h"
#include "player/performance_host.h"
#include "player/play_clock.h"
#include "player/play_controls.h"
#include "player/play_position.h"
#include "player/ui_queue.h"
#include "settings/preferences.h"
#include "songs/song_collection.h"
#include "songs/song_ranges.h"

namespace vamplet {

class KeyboardFollower;

constexpr uint32_t kTimingClock = 0xF8;
constexpr uint32_t kStart = 0xFA;
constexpr uint32_t kStop = 0xFC;
constexpr uint32_t kContinue = 0xFB;
constexpr uint32_t kSongPosition = 0xF2;
constexpr int16_t kTicksPerBeat = 24;
// Count-in and fill clicks: middle C (60) at velocity 100 on channel 10 (9 counted from 0),
// General MIDI's percussion channel.
constexpr int kClickChannel = 9;
constexpr int kClickKey = 60;
constexpr int kClickVelocity = 100;
constexpr uint32_t kClickOnMsg = PackShortMsg(kNoteOn | kClickChannel, kClickKey, kClickVelocity);
constexpr uint32_t kClickOffMsg = PackShortMsg(kNoteOff | kClickChannel, kClickKey, kClickVelocity);

// How playback runs: the Play button (window's thread) checks the song, locks the controls,
// copies the chart and hands the performance to the host, which runs it on a timing thread in
// the window program and inline elsewhere. The performance decides tick by tick what to send;
// each message goes out at its due time on a fixed grid of Tempo-derived periods, and what
// the window shows (highlight, key markers, the end of play mode) is posted to its thread.
// Stop clears Playing, wakes the clock and joins the performance, so it acts within a tick.
class Player {
 public:
  Player(SongCollection& songs, Settings& settings, Preferences& preferences,
         PerformanceChart& chart, ChartScanner& scanner, Midi& midi, Conductor& conductor,
         PlayClock& clock, PerformanceHost& host, PlayControls& controls, UiQueue& ui,
         Dialogs& dialogs);

  // What Play says in the status bar of a song with no measure, which it does not play.
  static constexpr std::u32string_view kNoMeasureNotice =
      U"This song has no measure to play: type a chart line that starts with a dot, such as "
      U"\". C , , G7 , |\", then press Play.";

  // The Play/Stop button.
  void TogglePlay();
  // Play after `beats` beats of silence at the song's tempo, with nothing sent meanwhile.
  void PlayAfterRest(int beats);
  void EnterPlayMode();
  void LeavePlayMode();
  // The performance: every pass over the chosen measures, until the end or Stop.
  void PlaySong();
  void ClickOn();
  void ClickOff();
  // The typing lock of the chart box: false when the typed character must be discarded.
  bool AcceptsTyping(char32_t typed) const;
  // Shut-down during playback: the sounding chord is released and Stop sent before this
  // returns, so the keyboard is not left running.
  void Abort();

  // What the remote control asks of the keyboard's arrangement while a song plays; the
  // timing thread sends it with its next clock. Ignored when nothing plays.
  enum class SectionRequest { None, NextMain, Fill };
  void RequestSection(SectionRequest request);

  // Fails, saying why and what to do, when the current song cannot be timed.
  Outcome CheckPlayable();
  // What CheckPlayable's refusal tells the user to do: the window's words by default.
  struct PlayableAdvice {
    Text tempo = U"drag the Tempo value to change it, then press Play again.";
    Text beats = U"by dragging the Beats value, then press Play again.";
  };
  void SetPlayableAdvice(PlayableAdvice advice) { playableAdvice_ = std::move(advice); }
  // Milliseconds between two clock ticks at the tempo of the pass being played.
  double TickPeriod();
  // The tempo of pass `pass` (0 the first) of a song whose tempo is `songTempo`: with Repeat
  // and "Speed up each repeat" on, each pass is faster by the step until the target.
  int16_t PassTempo(int16_t songTempo, int pass) const;

  // How the passes of the performance follow each other, from the settings it plays with.
  PassRules Rules();

  // With "Follow the keyboard's clock" on, performances run on `follower` (set once).
  void SetFollower(KeyboardFollower* follower) { follower_ = follower; }

  // Runs on the window's thread when a performance ended at the end of its measures, not
  // by Stop, after play mode was left.
  std::function<void()> onEndedByItself;
  // A sentence for the status bar, on the window's thread as Play is pressed.
  std::function<void(const Text&)> onNotice;
  // Runs on the window's thread with where the performance is, at every beat of the count-in
  // and of the song and once at its end; set before the first Play, never while one plays.
  std::function<void(const PlayPosition&)> onPosition;

  std::atomic<bool> Playing = false;
  int16_t Tick = 0;
  int16_t Beat = 0;
  // When the last tick was due on the grid; late wake-ups never move it, so the following
  // ticks keep their times.
  double TickTime = 0;
  int32_t PlaySelStart = 0;
  int32_t PlaySelEnd = 0;

  // A tick that missed its time goes out as soon as possible, but never closer than this to
  // the one before, so a keyboard never sees a burst.
  static constexpr double kMinTickGapMs = 1.0;
  // How late a message may leave and still be handed to the output with its planned time.
  static constexpr double kLateToleranceMs = 1.0;

 private:
  // The follower drives the same passes and ticks on the keyboard's clock.
  friend class KeyboardFollower;

  void Stop();
  void FinishPerformance(uint64_t run);
  void RunPass();
  bool PassesRemain() const;
  // A pass's start: back to the chart's top, seek to the caret's measure, highlight it.
  void SeekPassStart();
  // The chord of the pass's first beat, or the last one parsed before it.
  void PlayFirstChord();
  // What follows one clock: fills, sections, the next measure, the next beat's chord. False
  // when the pass ends with this clock.
  bool AdvanceTick();
  void Rest(int beats);
  void CountIn(int beats);
  void Wait();
  int16_t Beats();
  int32_t TextLength() const;
  // Plays `written`, a beat's chord as the chart spells it, moved by the transposition.
  void PlayBeatChord(const SpelledChord& written);
  // The passes: the seek to the first measure and its highlight; beat 1 given the last chord
  // parsed when it has none (false: no chord at all); the Tempo label during a pass.
  void SeekFirstMeasure();
  bool CarryLastChord();
  void ShowPassTempo();
  // Seamless repeat: a pass ends with its last beat whole and the next one follows on the
  // running clock, without Stop, Start or count-in.
  bool RepeatsSeamlessly();
  void SeekFirstMeasureAgain();
  void BeginNextPass();
  void PostPosition(PlayPosition::Phase phase);

  SongCollection& songs_;
  Settings& settings_;
  PerformanceChart& chart_;
  ChartScanner& scanner_;
  Midi& midi_;
  Conductor& conductor_;
  PlayClock& clock_;
  PerformanceHost& host_;
  PlayControls& controls_;
  UiQueue& ui_;
  Dialogs& dialogs_;
  Preferences& preferences_;
  // The due time of the last message sent on the grid.
  double lastDue_ = 0;
  // When what the performance sends now is due on the playback clock: the current tick's
  // time, or kSendAtOnce on the keyboard's clock. Every message goes out with it.
  double sendDue_ = 0;
  // True while PlaySong runs; tells Abort whether the performance still has to end itself.
  std::atomic<bool> performing_ = false;
  // Counts performances, so that the end of one stopped and replaced by the next does not
  // unlock the controls of the new one.
  uint64_t run_ = 0;
  // The pass being played (0 the first) and the silence before the first pass; the
  // performance's own.
  int pass_ = 0;
  int restBeats_ = 0;
  // The Tempo label shows a pass's tempo, to be given the song's own back at the end.
  bool showsPassTempo_ = false;
  // Set on the window's thread, taken on the timing thread.
  std::atomic<SectionRequest> sectionRequest_ = SectionRequest::None;
  SectionNotices sectionNotices_;
  PlayableAdvice playableAdvice_;
  // The measure read last: the one playing, or the next one from two clocks before its bar
  // line; the performance's own.
  Measure measure_;
  // The key of the song, as Play found it: transposed chords spell black keys as the key they
  // land in writes them. Set on the window's thread before the performance starts.
  Key key_;
  // The chord PlayBeatChord last played, as moved by the transposition; the performance's own.
  SpelledChord sounding_;
  // Seamless repeat: the seek to the next pass is done, and the pass begins with the clock
  // that ends the current beat.
  bool nextPassDue_ = false;
  KeyboardFollower* follower_ = nullptr;
  // Chosen at Play on the window's thread, read by the performance it starts.
  bool following_ = false;
};

}  // namespace vamplet
