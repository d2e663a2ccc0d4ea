// The built-in synthesizer sounds: clicks and chords rendered without an audio device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "midi/midi_out_service.h"
#include "midi/short_message.h"
#include "platform/backend_quiet.h"
#include "platform/fluid_synth_output.h"
#include "platform/short_message_bytes.h"

namespace vamplet {
namespace {

constexpr int kRate = 44100;  // FluidSynth's default sample rate
// FluidSynth starts voices only where one of its 64-sample blocks begins.
constexpr double kBlockSamples = 64;

bool HaveSoundFont() {
  std::error_code ec;
  for (const std::string& f : FluidSynthOptions::DefaultSoundFonts()) {
    if (std::filesystem::is_regular_file(f, ec)) return true;
  }
  return false;
}

class FluidSynthRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QuietSoundLibraries();
    if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI sound font installed";
    ASSERT_EQ(synth.Start(), MidiResult::Ok);
  }

  void Send(uint32_t message) {
    const ShortMessageBytes m = UnpackShortMsg(message);
    ASSERT_EQ(synth.Send(m.bytes.data(), m.size), MidiResult::Ok);
  }

  // The loudest sample of the next `seconds` of output.
  float Peak(double seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<float> left(frames), right(frames);
    EXPECT_TRUE(synth.Render(left.data(), right.data(), frames));
    float peak = 0;
    for (int i = 0; i < frames; ++i)
      peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    return peak;
  }

  // Renders until a quiet stretch, at most `limit` seconds; true when it fell silent.
  bool FallsSilent(double limit) {
    for (double t = 0; t < limit; t += 0.1) {
      if (Peak(0.1) < 1e-4f) return true;
    }
    return false;
  }

  // The left channel of `frames` samples from a synthesizer whose clock stands at 0 and that
  // gets a click due at each of `dueMs`.
  static std::vector<float> Clicks(const std::vector<double>& dueMs, int frames) {
    FluidSynthOutput clicks{
        FluidSynthOptions{FluidSynthOptions::DefaultSoundFonts(), false, [] { return 0.0; }}};
    EXPECT_EQ(clicks.Start(), MidiResult::Ok);
    for (double due : dueMs) {
      const uint8_t on[] = {0x99, 76, 127}, off[] = {0x89, 76, 0};
      EXPECT_EQ(clicks.SendAt(on, 3, due), MidiResult::Ok);
      EXPECT_EQ(clicks.SendAt(off, 3, due + 5), MidiResult::Ok);
    }
    std::vector<float> left(frames), right(frames);
    EXPECT_TRUE(clicks.Render(left.data(), right.data(), frames));
    return left;
  }

  // The first sample where `b` departs from `a`.
  static long FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
      if (std::fabs(a[i] - b[i]) > 1e-7f) return static_cast<long>(i);
    }
    return -1;
  }

  // Its clock stands still, so a message sent "now" sounds at the next rendered samples
  // however long the machine took between the calls.
  FluidSynthOutput synth{
      FluidSynthOptions{FluidSynthOptions::DefaultSoundFonts(), false, [] { return 0.0; }}};
};

// The second click's start shows where its sound departs from that of the first click alone,
// even while the first still rings.
TEST_F(FluidSynthRenderTest, ClicksStartTheirDueIntervalApart) {
  const std::vector<float> silence(kRate, 0.0f);
  for (double first : {0.0, 3.3, 250.0}) {
    const std::vector<float> one = Clicks({first}, kRate);
    const long start = FirstDifference(silence, one);
    ASSERT_GE(start, 0);
    for (double interval : {20.8333, 62.5, 500.0}) {
      const long second = FirstDifference(one, Clicks({first, first + interval}, kRate));
      ASSERT_GE(second, 0) << first << " " << interval;
      EXPECT_NEAR(static_cast<double>(second - start), interval * kRate / 1000, kBlockSamples)
          << "first due " << first << " ms, interval " << interval << " ms";
    }
  }
}

TEST_F(FluidSynthRenderTest, MessagesRightAfterASlowStartSoundAtOnce) {
  // A second passes after the clock's first reading, as while a large font loads.
  double clockMs = 0;
  FluidSynthOutput slow{FluidSynthOptions{FluidSynthOptions::DefaultSoundFonts(), false, [&] {
                                            const double now = clockMs;
                                            clockMs = 1000;
                                            return now;
                                          }}};
  ASSERT_EQ(slow.Start(), MidiResult::Ok);
  const uint8_t on[] = {0x99, 60, 100};
  ASSERT_EQ(slow.Send(on, 3), MidiResult::Ok);
  std::vector<float> left(kRate / 20), right(kRate / 20);
  ASSERT_TRUE(slow.Render(left.data(), right.data(), kRate / 20));
  EXPECT_GT(*std::max_element(left.begin(), left.end()), 0.01f);
}

TEST_F(FluidSynthRenderTest, LateMessagesSoundAtOnce) {
  // Due long ago: played at the next sample rendered, not dropped.
  const uint8_t on[] = {0x99, 60, 100};
  ASSERT_EQ(synth.SendAt(on, 3, -1e6), MidiResult::Ok);
  EXPECT_GT(Peak(0.02), 0.01f);
}

TEST_F(FluidSynthRenderTest, ClickSoundsAndDiesAway) {
  EXPECT_LT(Peak(0.2), 1e-4f);
  Send(PackShortMsg(0x99, 60, 100));
  EXPECT_GT(Peak(0.1), 0.01f);
  Send(PackShortMsg(0x89, 60, 100));
  EXPECT_TRUE(FallsSilent(5.0));
}

TEST_F(FluidSynthRenderTest, ChordSoundsWhileHeldAndStopsAfterItsNoteOffs) {
  // Clock and Start reach the synthesizer too and must not disturb it.
  Send(PackShortMsg(0xFA));
  for (int note : {48, 52, 55}) Send(PackShortMsg(0x90, note, 100));
  Send(PackShortMsg(0xF8));
  EXPECT_GT(Peak(0.1), 0.01f);
  EXPECT_GT(Peak(0.5), 0.001f);
  for (int note : {48, 52, 55}) Send(PackShortMsg(0x80, note, 100));
  Send(PackShortMsg(0xFC));
  EXPECT_TRUE(FallsSilent(8.0));
}

TEST(FluidSynthOutputTest, FailuresGiveCodesTheUserCanRead) {
  QuietSoundLibraries();
  FluidSynthOutput noFont{FluidSynthOptions{{"/nonexistent/none.sf2"}, false}};
  EXPECT_EQ(noFont.Start(), MidiResult::NoDriver);
  const uint8_t note[] = {0x90, 60, 100};
  EXPECT_EQ(noFont.Send(note, 3), MidiResult::BadHandle);
  float l = 0, r = 0;
  EXPECT_FALSE(noFont.Render(&l, &r, 1));

  const std::filesystem::path bad =
      std::filesystem::temp_directory_path() / "vamplet-not-a-font.sf2";
  { std::ofstream(bad) << "not a sound font"; }
  FluidSynthOutput badFont{FluidSynthOptions{{bad.string()}, false}};
  EXPECT_EQ(badFont.Start(), MidiResult::NoDriver);
  std::filesystem::remove(bad);

  // With audio, the result depends on the machine's sound: playing or "not ready".
  if (!HaveSoundFont()) return;
  FluidSynthOutput withAudio;
  const MidiResult result = withAudio.Start();
  EXPECT_TRUE(result == MidiResult::Ok || result == MidiResult::NotReady)
      << static_cast<int>(result);
  EXPECT_EQ(result == MidiResult::Ok, !withAudio.AudioDriver().empty());
}

}  // namespace
}  // namespace vamplet
