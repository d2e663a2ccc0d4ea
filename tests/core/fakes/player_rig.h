// The playback engine wired to one recorder on a virtual clock, and readers of its lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/headless_seams.h"
#include "fake_dialogs.h"
#include "fake_play_controls.h"
#include "fake_song_display.h"
#include "scripted_listener.h"
#include "player/play_recorder.h"
#include "player/virtual_clock.h"
#include "timed_song.h"

namespace vamplet::test {

using Lines = std::vector<std::string>;

inline Text Crlf(std::string_view utf8) {
  Text out;
  for (char32_t c : FromUtf8(utf8)) {
    if (c == U'\n') out.push_back(U'\r');
    out.push_back(c);
  }
  return out;
}

// Everything playback touches, wired to one recorder. 125 beats a minute gives ticks of
// exactly 20 ms, so times read easily: a beat is 480 ms.
struct Rig {
  explicit Rig(std::string_view chart, int16_t beats = 2, int16_t tempo = 125,
               PlayClock* clockOverride = nullptr)
      : clock(clockOverride ? *clockOverride : virtualClock), recorder(clock, Crlf(chart)) {
    engine.ChangeSettings([](Settings& settings) {
      settings.Intro = false;
      settings.Fill = false;
      settings.Repeat = false;
      settings.Chords = true;
      settings.ChordPort = 1;
    });
    engine.HoldOnly(TimedSong(beats, tempo));
    engine.OpenPorts();
  }

  Lines Play(int32_t selStart = 0, int32_t selLength = 0) {
    recorder.SelectChart(selStart, selLength);
    skipped = recorder.Lines().size();
    engine.TogglePlay();
    Lines all = recorder.Lines();
    return Lines(all.begin() + static_cast<long>(skipped), all.end());
  }
  void StopAt(double ms) {
    virtualClock.StopAt(ms, [this] { engine.TogglePlay(); });
  }
  int32_t At(std::string_view needle) const {
    return static_cast<int32_t>(recorder.ChartText().find(FromUtf8(needle)));
  }
  const SongRecord& song() const { return engine.songs().Songs[1]; }

  VirtualClock virtualClock;
  PlayClock& clock;
  PlayRecorder recorder;
  FakeSongDisplay display;
  FakeDialogs dialogs;
  FakePlayControls controls;
  ScriptedListener listener;
  HeadlessSeams headless;
  Engine engine{headless.For(recorder, recorder, clock, recorder,
                             {.dialogs = &dialogs,
                              .display = &display,
                              .controls = &controls,
                              .listener = &listener})};
  size_t skipped = 0;
};

inline std::string Kind(const std::string& line) { return line.substr(line.find(' ') + 1); }
inline std::string Time(const std::string& line) { return line.substr(0, line.find(' ')); }

// Runs of Timing Clocks folded into "T clock xN", T the time of the first.
inline Lines Compact(const Lines& lines) {
  Lines out;
  int run = 0;
  for (const std::string& line : lines) {
    if (Kind(line) == "chord F8") {
      if (run == 0) out.push_back(Time(line) + " clock x");
      ++run;
      out.back() = out.back().substr(0, out.back().find('x') + 1) + std::to_string(run);
    } else {
      run = 0;
      out.push_back(line);
    }
  }
  return out;
}

inline Lines OfKind(const Lines& lines, std::string_view prefix) {
  Lines out;
  for (const std::string& line : lines)
    if (Kind(line).starts_with(prefix)) out.push_back(line);
  return out;
}

inline int Clocks(const Lines& lines) { return static_cast<int>(OfKind(lines, "chord F8").size()); }

}  // namespace vamplet::test
