// Ports that come and go on a running JACK server: found again by name, lost mid-song, and
// a pedal on the control input.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/engine.h"
#include "engine/headless_seams.h"
#include "fakes/fake_chart_view.h"
#include "fakes/fake_key_markers.h"
#include "fakes/timed_song.h"
#include "jack_midi_receiver.h"
#include "jack_midi_sender.h"
#include "platform/backend_quiet.h"
#include "platform/rtmidi_input.h"
#include "platform/steady_clock.h"
#include "platform/system_midi_service.h"
#include "poll_until.h"

namespace vamplet {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// The program without windows over the real MIDI service, playing in real time on the
// caller's thread.
class JackPortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QuietSoundLibraries();
    if (!JackServerRunning()) GTEST_SKIP() << "no JACK server; run under scripts/with-jack.sh";
    service = CreateSystemMidiService();
    app = std::make_unique<Engine>(headless.For(chart, markers, clock, *service),
                                   input);
    app->ChangeSettings([](Settings& settings) {
      settings.Intro = false;
      settings.Fill = false;
      settings.Chords = true;
    });
    app->HoldOnly(test::TimedSong(2, 240));  // a beat every 250 ms
  }
  void TearDown() override {
    if (app) app->Abort();
  }

  // Start-up as the program runs it, with `remembered` as the chord port of the last run.
  void StartUp(const std::string& remembered) {
    app->UseMidi([&remembered](Midi& midi) {
      midi.ListPorts();
      midi.RememberPortName(remembered);
      midi.ClampChordPort();
      midi.OpenMidiPorts();
    });
  }
  // A message straight to the chord port, as a chord's note goes.
  bool SendToChordPort(uint32_t message) {
    bool sent = false;
    app->UseMidi([&](Midi& midi) { sent = midi.SendShortMsg(message, kSendAtOnce); });
    return sent;
  }

  std::unique_ptr<MidiOutService> service;
  RtMidiInputService input;
  SteadyClock clock;
  test::FakeChartView chart{test::FakeChartView::Crlf(".C|G|Am|F|C|G|Am|F|\n")};
  test::FakeKeyMarkers markers;
  HeadlessSeams headless;
  std::unique_ptr<Engine> app;
};

TEST_F(JackPortsTest, AKeyboardThatAppearsAfterStartIsListedAndUsed) {
  StartUp("JACK: late-keyboard:in");
  EXPECT_EQ(app->settings().ChordPort, 0);
  test::JackMidiReceiver keyboard("late-keyboard");
  ASSERT_TRUE(keyboard.Ready());

  app->RefreshPorts();
  ASSERT_GT(app->settings().ChordPort, 0);
  std::string name;
  ASSERT_EQ(service->GetDevCaps(static_cast<uint32_t>(app->settings().ChordPort - 1), name),
            MidiResult::Ok);
  EXPECT_EQ(name, "JACK: late-keyboard:in");
  ASSERT_TRUE(SendToChordPort(PackShortMsg(0x90, 60, 100)));
  EXPECT_EQ(keyboard.Wait(1, 3s), (std::vector<Bytes>{{0x90, 60, 100}}));
  EXPECT_TRUE(headless.dialogs.messages.empty());
}

TEST_F(JackPortsTest, AKeyboardThatQuitsMidSongIsReportedOnceAfterTheSongWhichPlaysOn) {
  auto keyboard = std::make_unique<test::JackMidiReceiver>("leaving-keyboard");
  ASSERT_TRUE(keyboard->Ready());
  StartUp("JACK: leaving-keyboard:in");
  ASSERT_GT(app->settings().ChordPort, 0);

  std::thread unplug([&keyboard] {
    // Once the song is under way at the keyboard (24 messages, within its first beat), the
    // keyboard quits, mid-song.
    keyboard->Wait(24, 5s);
    keyboard->Close();
  });
  const auto start = std::chrono::steady_clock::now();
  app->TogglePlay();  // on this thread, to the end of the eight measures
  const auto took = std::chrono::steady_clock::now() - start;
  unplug.join();

  EXPECT_GE(took, 3500ms) << "the song stopped with the port";
  EXPECT_LT(took, 10s);
  EXPECT_FALSE(keyboard->Wait(1, 0ms).empty()) << "nothing reached the keyboard before it quit";
  ASSERT_EQ(headless.dialogs.messages.size(), 1u);
  EXPECT_NE(headless.dialogs.messages[0].find(U"\"JACK: leaving-keyboard:in\""), Text::npos)
      << ToUtf8(headless.dialogs.messages[0]);

  // Plugged in again: reading the menu opens it afresh, and it hears the next song.
  test::JackMidiReceiver again("leaving-keyboard");
  ASSERT_TRUE(again.Ready());
  app->RefreshPorts();
  ASSERT_TRUE(SendToChordPort(PackShortMsg(0xFC)));
  EXPECT_EQ(again.Wait(1, 3s), (std::vector<Bytes>{{0xFC}}));
}

TEST_F(JackPortsTest, APedalPluggedInLaterIsOpenedAndHeard) {
  // The chord port gives the program a MIDI source of its own, which is no control input.
  test::JackMidiReceiver keyboard("chords-keyboard");
  ASSERT_TRUE(keyboard.Ready());
  StartUp("JACK: chords-keyboard:in");
  ASSERT_GT(app->settings().ChordPort, 0);
  app->UseRemote(
      [&](RemoteControls&, ControlInput& controlInput) { controlInput.Name = "JACK: pedal:out"; });
  app->RefreshControlInputs();
  EXPECT_EQ(app->controlInput().OpenPort(), "") << "not plugged in yet";
  test::JackMidiSender pedal("pedal");
  ASSERT_TRUE(pedal.Ready());
  app->RefreshControlInputs();
  ASSERT_EQ(app->controlInput().OpenPort(), "JACK: pedal:out");
  for (const Text& caption : app->controlInput().Captions())
    EXPECT_EQ(caption.find(U"Vamplet"), Text::npos) << "the program's own ports are no input";

  // The headless queue runs the message on the back end's thread; the test only looks.
  std::atomic<int> heard = 0;
  app->UseRemote([&heard](RemoteControls&, ControlInput& controlInput) {
    controlInput.SetReceiver([&heard](uint32_t message) {
      if (message == PackShortMsg(0xB0, 64, 127)) ++heard;
    });
  });
  pedal.Send({0xB0, 64, 127});
  EXPECT_TRUE(test::PollUntil([&heard] { return heard > 0; }, 3s));
  EXPECT_EQ(heard, 1);
  app->UseRemote([&](RemoteControls&, ControlInput& controlInput) { controlInput.Close(); });
}

}  // namespace
}  // namespace vamplet
