// One performance on a JACK keyboard's clock, measured from outside.
#include "jack_follow_run.h"

#include <chrono>
#include <memory>
#include <thread>

#include "engine/engine.h"
#include "engine/headless_seams.h"
#include "fakes/fake_chart_view.h"
#include "fakes/fake_key_markers.h"
#include "fakes/timed_song.h"
#include "jack_clock_source.h"
#include "jack_midi_receiver.h"
#include "platform/rtmidi_input.h"
#include "platform/steady_clock.h"
#include "platform/system_midi_service.h"
#include "platform/threaded_performance.h"

namespace vamplet::test {

namespace {

using namespace std::chrono_literals;

std::string Hex(uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

}  // namespace

FollowHeard FollowOnJack(int ticks, double firstFrames, double lastFrames) {
  FollowHeard heard;
  JackMidiReceiver receiver("follow-receiver");
  JackClockSource keys("follow-keys");
  if (!receiver.Ready() || !keys.Ready()) {
    heard.faults.push_back("the JACK test clients could not be opened");
    return heard;
  }
  heard.periodFrames = receiver.BufferSize();
  heard.sampleRate = receiver.SampleRate();
  heard.realtime = receiver.ServerRealtime();

  // The program as the window runs it: the performance on a timing thread, the keyboard's
  // Start handed to this thread, which stands for the window's.
  std::unique_ptr<MidiOutService> service = CreateSystemMidiService();
  RtMidiInputService input;
  SteadyClock clock;
  PendingUiQueue ui;
  ThreadedPerformance host(ui);
  HeadlessSeams headless;
  // Measures of two beats, a chord on every beat, one more than the keyboard plays.
  std::string measures = ".";
  for (int m = 0; m <= ticks / 48; ++m) measures += m % 2 == 0 ? "C,G|" : "Am,F|";
  FakeChartView chart{FakeChartView::Crlf(measures + "\n")};
  FakeKeyMarkers markers;
  {
    Engine app(headless.For(chart, markers, clock, *service, {.host = &host, .ui = &ui}),
               input);
    app.ChangeSettings([](Settings& settings) {
      settings.Intro = false;
      settings.Fill = false;
      settings.Chords = true;
    });
    app.HoldOnly(test::TimedSong(2, 120));
    app.UseMidi([&app](Midi& midi) {
      midi.ListPorts();
      midi.RememberPortName("JACK: follow-receiver:in");
      midi.ClampChordPort();
      if (app.settings().ChordPort > 0) midi.OpenChordPort(app.settings().ChordPort - 1);
    });
    app.UseRemote([&](RemoteControls&, ControlInput& controlInput) {
      controlInput.Name = "JACK: follow-keys:out";
    });
    app.RefreshControlInputs();
    app.SetFollowKeyboardClock(true);
    if (app.midi().ChordPortHandle() == kClosedHandle || app.controlInput().OpenPort().empty()) {
      heard.faults.push_back("the chord port or the control input did not open");
      return heard;
    }
    keys.ConnectTo("follow-receiver:in");
    std::this_thread::sleep_for(200ms);
    keys.Play(ticks, firstFrames, lastFrames);
    const auto deadline = std::chrono::steady_clock::now() + 40s;
    bool started = false;
    while (std::chrono::steady_clock::now() < deadline) {
      ui.RunPending();
      started = started || app.player().Playing;
      if (keys.Finished() && started && !app.player().Playing) break;
      std::this_thread::sleep_for(1ms);
    }
    std::this_thread::sleep_for(300ms);
    ui.RunPending();
    if (app.player().Playing) heard.faults.push_back("the performance did not end with Stop");
    app.Abort();
    app.UseRemote([&](RemoteControls&, ControlInput& controlInput) { controlInput.Close(); });
    app.UseMidi([&](Midi& midi) { midi.CloseChordPort(); });
  }
  const std::vector<std::vector<uint8_t>> messages = receiver.Wait(1u << 20, 500ms);
  heard.xruns = receiver.Xruns();

  // The clocks' frames in order, to find each chord message's next clock.
  std::vector<uint32_t> clockFrames;
  int starts = 0, stops = 0;
  for (size_t i = 0; i < messages.size(); ++i) {
    const uint8_t status = messages[i].empty() ? 0 : messages[i][0];
    if (status == 0xF8) clockFrames.push_back(receiver.Frames()[i]);
    starts += status == 0xFA;
    stops += status == 0xFC;
  }
  if (static_cast<int>(clockFrames.size()) != ticks || starts != 1 || stops != 1)
    heard.faults.push_back("heard " + std::to_string(clockFrames.size()) + " clocks, " +
                           std::to_string(starts) + " Starts and " + std::to_string(stops) +
                           " Stops; the keyboard sent " + std::to_string(ticks) +
                           ", 1 and 1 (the program sent some of its own?)");
  const double allowed = heard.periodFrames + heard.sampleRate / 1000.0;
  size_t clocksBefore = 0;
  uint32_t trigger = 0;
  bool triggered = false;
  for (size_t i = 0; i < messages.size(); ++i) {
    const uint8_t status = messages[i].empty() ? 0 : messages[i][0];
    const uint32_t frame = receiver.Frames()[i];
    if (status == 0xF8 || status == 0xFA || status == 0xFC) {
      if (status == 0xF8) ++clocksBefore;
      trigger = frame;
      triggered = true;
      continue;
    }
    if ((status & 0xE0) != 0x80) {
      heard.faults.push_back("a message nobody asked for: " + Hex(status));
      continue;
    }
    if (clocksBefore < 24) {
      // The first chord answers the Start, through the window's thread; a keyboard may send
      // its first clock at the same frame, so it only has to come before the second.
      if (!triggered || clocksBefore >= 2)
        heard.faults.push_back("the first chord came " +
                               std::string(triggered ? "after the second clock" : "before Start"));
      continue;
    }
    const double latency = static_cast<double>(frame) - trigger;
    heard.latencyFrames.push_back(latency);
    const std::string which = "chord message " + Hex(status) + " after clock " +
                              std::to_string(clocksBefore) + ": " +
                              std::to_string(static_cast<int>(latency)) + " frames";
    if (latency <= 0) heard.faults.push_back(which + ", not after its clock");
    if (latency > allowed)
      heard.faults.push_back(which + ", more than a period and 1 ms after its clock");
    if (clocksBefore < clockFrames.size() && frame >= clockFrames[clocksBefore])
      heard.faults.push_back(which + ", not before the next clock");
    // A chord changes after every 24th clock and is released after Stop.
    if (clocksBefore % 24 != 0 && clocksBefore != clockFrames.size())
      heard.faults.push_back(which + ", at no beat");
  }
  if (heard.latencyFrames.empty()) heard.faults.push_back("no chord was heard");
  return heard;
}

}  // namespace vamplet::test
