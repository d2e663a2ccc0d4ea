// End to end over a running JACK server: the program's own device list to a real receiver.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/engine.h"
#include "engine/headless_seams.h"
#include "jack_midi_receiver.h"
#include "midi/midi_out_service.h"
#include "midi/short_message.h"
#include "platform/backend_quiet.h"
#include "platform/scheduled_send.h"
#include "platform/steady_clock.h"
#include "platform/system_midi_service.h"
#include "player/play_recorder.h"
#include "player/virtual_clock.h"
#include "poll_until.h"

namespace vamplet {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

// The device id whose product name is `name`, or -1.
int32_t FindDevice(MidiOutService& service, const std::string& name) {
  const uint32_t count = service.GetNumDevs();
  for (uint32_t d = 0; d < count; ++d) {
    std::string product;
    if (service.GetDevCaps(d, product) == MidiResult::Ok && product == name)
      return static_cast<int32_t>(d);
  }
  return -1;
}

class JackEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QuietSoundLibraries();
    if (!JackServerRunning()) GTEST_SKIP() << "no JACK server; run under scripts/with-jack.sh";
  }

  // Starts the receiving client and opens its port through the program's own device list.
  void OpenReceiverPort() {
    receiver = std::make_unique<test::JackMidiReceiver>("vamplet-receiver");
    ASSERT_TRUE(receiver->Ready());
    service = CreateSystemMidiService();
    device = FindDevice(*service, "JACK: vamplet-receiver:in");
    ASSERT_GT(device, 0);
    ASSERT_EQ(service->Open(device, handle), MidiResult::Ok);
  }

  std::unique_ptr<test::JackMidiReceiver> receiver;
  std::unique_ptr<MidiOutService> service;
  int32_t device = -1;
  int32_t handle = kClosedHandle;
};

TEST_F(JackEndToEndTest, ReceiverGetsExactlyTheMessagesInOrder) {
  ASSERT_NO_FATAL_FAILURE(OpenReceiverPort());
  const std::vector<uint32_t> messages = {
      PackShortMsg(0xFA),          PackShortMsg(0xF8),          PackShortMsg(0x92, 48, 100),
      PackShortMsg(0x92, 52, 100), PackShortMsg(0x92, 55, 100), PackShortMsg(0xF8),
      PackShortMsg(0xF8),          PackShortMsg(0x82, 48, 100), PackShortMsg(0x82, 52, 100),
      PackShortMsg(0x82, 55, 100), PackShortMsg(0xFC)};
  for (uint32_t m : messages) EXPECT_EQ(service->ShortMsg(handle, m), MidiResult::Ok);

  const std::vector<Bytes> expected = {
      {0xFA}, {0xF8},          {0x92, 48, 100}, {0x92, 52, 100}, {0x92, 55, 100}, {0xF8},
      {0xF8}, {0x82, 48, 100}, {0x82, 52, 100}, {0x82, 55, 100}, {0xFC}};
  EXPECT_EQ(receiver->Wait(expected.size(), 3s), expected);
  // Nothing else trails behind.
  EXPECT_EQ(receiver->Wait(expected.size() + 1, 200ms).size(), expected.size());

  // The receiver goes away: sends now fail with "not present" instead of vanishing unseen.
  receiver->Close();
  EXPECT_TRUE(test::PollUntil(
      [this] { return service->ShortMsg(handle, PackShortMsg(0xF8)) == MidiResult::NoDevice; },
      5s));
  EXPECT_EQ(service->Close(handle), MidiResult::Ok);
  // The device keeps its id, and opening it again says why it fails.
  EXPECT_EQ(service->Open(device, handle), MidiResult::NoDevice);
}

TEST_F(JackEndToEndTest, TicksArriveAtTheFramesOfTheirDueTimes) {
  ASSERT_NO_FATAL_FAILURE(OpenReceiverPort());
  // 120 beats a minute: a tick every 1000 frames, so the ticks fall at ever other places of
  // the 256-frame cycles. All are handed over at once, so the placement is measured and not
  // how late a busy test machine wakes a sender.
  constexpr size_t kTicks = 96;
  constexpr double kIntervalMs = 500.0 / 24;
  const int xrunsBefore = receiver->Xruns();
  const double firstMs = MonotonicNowMs() + 50;
  for (size_t k = 0; k < kTicks; ++k) {
    ASSERT_EQ(service->ShortMsgAt(handle, PackShortMsg(0xF8),
                                  firstMs + static_cast<double>(k) * kIntervalMs),
              MidiResult::Ok);
  }
  const size_t received = receiver->Wait(kTicks, 5s).size();
  ASSERT_GT(received, 0u) << "no tick arrived";
  if (!receiver->ServerRealtime()) {
    GTEST_SKIP() << "the JACK server has no real-time rights, so its frames do not keep time";
  }

  // How far each tick lies from its due time: the same for every tick, within one frame, so
  // the receiver hears the intervals as they were due. On JACK's clock, where the server puts
  // each frame; each side rounds to a frame once, and the server's frames last a little more
  // or less than the nominal one as it follows its clock.
  const std::vector<double>& timesUs = receiver->TimesUs();
  const double frameUs = 1.05e6 / receiver->SampleRate();
  std::vector<double> lagsUs;
  for (size_t k = 0; k < received; ++k) {
    lagsUs.push_back(timesUs[k] - timesUs[0] - static_cast<double>(k) * kIntervalMs * 1000);
  }
  const auto [earliest, latest] = std::minmax_element(lagsUs.begin(), lagsUs.end());
  const bool kept = received == kTicks && *latest - *earliest <= frameUs;
  if (!kept && receiver->Xruns() > xrunsBefore) {
    GTEST_SKIP() << "the server missed a deadline (the machine is too busy), and JACK itself "
                    "drops or moves messages then";
  }
  ASSERT_EQ(received, kTicks);
  EXPECT_LE(*latest - *earliest, frameUs) << "from " << *earliest << " to " << *latest;
}

TEST_F(JackEndToEndTest, SystemExclusiveArrivesWholeAndLateMessagesInTheirOrder) {
  ASSERT_NO_FATAL_FAILURE(OpenReceiverPort());
  Bytes dump(300, 0);
  for (size_t i = 1; i + 1 < dump.size(); ++i) dump[i] = static_cast<uint8_t>(i % 128);
  dump.front() = 0xF0;
  dump.back() = 0xF7;
  const double now = MonotonicNowMs();
  // Long overdue: it goes out at once, and still before what was handed over after it.
  EXPECT_EQ(service->ShortMsgAt(handle, PackShortMsg(0xFA), now - 100), MidiResult::Ok);
  EXPECT_EQ(service->LongMsgAt(handle, dump, now), MidiResult::Ok);
  EXPECT_EQ(service->ShortMsgAt(handle, PackShortMsg(0xF8), now + 1), MidiResult::Ok);
  EXPECT_EQ(receiver->Wait(3, 3s), (std::vector<Bytes>{{0xFA}, dump, {0xF8}}));
}

TEST_F(JackEndToEndTest, BuiltInSynthesizerPlaysThroughJack) {
  service = CreateSystemMidiService();
  int32_t clicks = kClosedHandle;
  ASSERT_EQ(service->Open(MIDI_MAPPER, clicks), MidiResult::Ok);
  EXPECT_EQ(service->ShortMsg(clicks, PackShortMsg(0x99, 60, 100)), MidiResult::Ok);
  EXPECT_EQ(service->ShortMsg(clicks, PackShortMsg(0x89, 60, 100)), MidiResult::Ok);
  EXPECT_EQ(service->Close(clicks), MidiResult::Ok);
}

// One performance of `chart` under the Yamaha profile with exact chords: one beat a measure at
// 600 beats a minute, so it lasts a third of a second in real time.
void PlayMarkedChart(PlayClock& clock, PlayRecorder& recorder, MidiOutService& output,
                     int16_t chordPort) {
  HeadlessSeams headless;
  Engine engine(headless.For(recorder, recorder, clock, output));
  engine.ChangePreferences([&](Preferences& preferences) {
    preferences.keyboard = "yamaha";
    preferences.exactChords = true;
  });
  engine.ChangeSettings([&](Settings& settings) {
    settings.Intro = false;
    settings.Fill = false;
    settings.ChordPort = chordPort;
  });
  SongRecord song;
  song.Beats = 1;
  song.Tempo = 600;
  engine.HoldOnly(song);
  engine.OpenPorts();
  recorder.SelectChart(0, 0);
  engine.TogglePlay();
  engine.ClosePorts();
}

// The bytes of every message the recorder saw on the chord port, as `events` prints them.
std::vector<Bytes> ChordPortBytes(PlayRecorder& recorder) {
  std::vector<Bytes> out;
  for (const PlayEvent& event : recorder.Events()) {
    if (event.kind != PlayEvent::Kind::Chord) continue;
    if (!event.bytes.empty()) {
      out.push_back(event.bytes);
      continue;
    }
    const std::string line = PlayRecorder::FormatEvent(event);
    Bytes bytes;
    for (size_t at = line.find(" chord ") + 7; at < line.size(); at += 3)
      bytes.push_back(static_cast<uint8_t>(std::stoul(line.substr(at, 2), nullptr, 16)));
    out.push_back(bytes);
  }
  return out;
}

// Enabled once the JACK back end carries system exclusive messages (LongMsgAt); until then
// the service answers success without sending them and the SysEx lines are missing.
TEST_F(JackEndToEndTest, KeyboardProfileMessagesArriveAsEventsPredicts) {
  const Text chart = FromUtf8(".{Intro}C#m|{Main B}Db/F|{Fill}G|\r\n");
  VirtualClock virtualClock;
  PlayRecorder predicted(virtualClock, chart);
  PlayMarkedChart(virtualClock, predicted, predicted, 1);
  const std::vector<Bytes> expected = ChordPortBytes(predicted);
  ASSERT_GT(expected.size(), 3u * 24u);

  ASSERT_NO_FATAL_FAILURE(OpenReceiverPort());
  ASSERT_EQ(service->Close(handle), MidiResult::Ok);
  SteadyClock clock;
  PlayRecorder window(clock, chart);  // stands for the chart box and the key markers
  PlayMarkedChart(clock, window, *service, static_cast<int16_t>(device + 1));
  EXPECT_EQ(receiver->Wait(expected.size(), 3s), expected);
}

// Run on its own (the server does not survive it): the server quits while a port is open.
TEST_F(JackEndToEndTest, ServerGoneFailsSendsAndClosesAtOnce) {
  const char* pid = std::getenv("VAMPLET_TEST_JACKD_PID");
  if (pid == nullptr) GTEST_SKIP() << "needs the server's process id from scripts/with-jack.sh";
  ASSERT_NO_FATAL_FAILURE(OpenReceiverPort());

  ASSERT_EQ(kill(static_cast<pid_t>(std::atol(pid)), SIGTERM), 0);
  // Sends fail once the service has heard that the server is gone.
  EXPECT_TRUE(test::PollUntil(
      [this] { return service->ShortMsg(handle, PackShortMsg(0xF8)) == MidiResult::NoDevice; },
      5s));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(service->Close(handle), MidiResult::Ok);
  service.reset();
  // Bounded, not timed: a hang would show as a ctest timeout, this only names the culprit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

}  // namespace
}  // namespace vamplet
